// A gauge's picture as the host draws it, from the module's bitmaps and one
// set of callback answers.
#pragma once

#include <string>

#include "callback_answers.h"
#include "gauge_bench.h"
#include "picture.h"

namespace gaugebench {

// Composes the picture as the host draws it: the root's bitmap, the picture
// of every shown lamp, the text of every readout. False with why (naming the
// element or resource) if a bitmap cannot be read.
bool compose_picture(const bench::GaugeHost &host, const CallbackAnswers &answers, Picture &out,
                     std::string &why);

} // namespace gaugebench
