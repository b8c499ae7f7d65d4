// A gauge's picture as the host draws it, from the module's bitmaps and one
// set of callback answers.
#pragma once

#include <memory>
#include <string>

#include "bitmap_drawing.h"
#include "callback_answers.h"
#include "gauge_bench.h"
#include "picture.h"
#include "picture_canvas.h"
#include "readout_fonts.h"

namespace gaugebench {

// What composing keeps from one picture to the next: the surface, the
// module's bitmaps as read and the readouts' fonts. A live gauge keeps one for
// as long as its module is loaded, so that a picture at every tick makes no
// GDI object and reads no resource; a one-shot command makes one per picture.
// release() (or its end) frees everything; it must come before the module is
// unloaded.
struct PictureCache {
    std::unique_ptr<Canvas> canvas;
    BitmapCache bitmaps;
    ReadoutFonts fonts;
    void release();
};

// Composes the picture as the host draws it: the root's bitmap, the picture
// of every shown lamp, the text of every readout. False with why (naming the
// element or resource) if a bitmap cannot be read. `changed`, if given, says
// whether `out` now holds other pixels than before.
bool compose_picture(const bench::GaugeHost &host, const CallbackAnswers &answers,
                     PictureCache &cache, Picture &out, std::string &why, bool *changed = nullptr);

// What a composed picture is made of besides the module's bitmaps, as bytes:
// the gauge's size, the root's record, and every answer with its element's
// whole record. The same bytes give the same picture, so a live gauge composes
// again only when they differ from the last picture's.
std::string picture_inputs(const bench::GaugeHost &host, const CallbackAnswers &answers);

} // namespace gaugebench
