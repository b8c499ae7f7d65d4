// Composing a gauge's picture as the host draws it.
#include <windows.h>

#include "bitmap_resource.h"
#include "gauge_picture.h"
#include "picture_canvas.h"
#include "readout_text.h"

namespace gaugebench {

namespace {

// Draws bitmap resource `id` with its top-left corner at (x, y); false with
// why (naming `owner`) if the resource cannot be read.
bool draw_bitmap(HDC dc, HMODULE module, int id, int x, int y, const std::string &owner,
                 std::string &why) {
    bench::BitmapResource bitmap;
    std::string reason;
    if (!bench::load_bitmap_resource(module, id, bitmap, reason)) {
        why = owner + ": " + reason;
        return false;
    }
    if (!bitmap.pixels_usable()) {
        why = owner + ": bitmap resource " + std::to_string(id) + " is too short for its rows";
        return false;
    }
    // A packed DIB is a BITMAPINFO: the header with its colour table behind it.
    SetDIBitsToDevice(dc, x, y, bitmap.width, bitmap.height, 0, 0, 0, bitmap.height, bitmap.bits,
                      reinterpret_cast<const BITMAPINFO *>(bitmap.header), DIB_RGB_COLORS);
    return true;
}

} // namespace

bool compose_picture(const bench::GaugeHost &host, const CallbackAnswers &answers, Picture &out,
                   std::string &why) {
    const SIZE size = host.gauge_size();
    Canvas canvas(size.cx, size.cy);
    if (!canvas.ok()) {
        why = "cannot make a " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
              " drawing surface";
        return false;
    }
    const ElementHeader &root = host.root()->header;
    if (!draw_bitmap(canvas.dc(), host.module(), root.resource_id, root.position.x,
                     root.position.y, host.element_name(0), why))
        return false;
    for (const LampAnswer &lamp : answers.lamps) {
        if (!lamp.shown)
            continue;
        // Picture i of a lamp is its bitmap resource resource_id + i.
        const ElementHeader &header = lamp.record->header;
        const int picture = header.resource_id + int(lamp.index);
        if (!draw_bitmap(canvas.dc(), host.module(), picture, header.position.x,
                         header.position.y, host.element_name(lamp.element), why))
            return false;
    }
    for (const ReadoutAnswer &readout : answers.readouts)
        if (!draw_readout_text(canvas.dc(), *readout.record, readout.text)) {
            why = host.element_name(readout.element) + ": its font cannot be made";
            return false;
        }
    out = canvas.picture();
    return true;
}

} // namespace gaugebench
