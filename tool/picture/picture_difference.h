// Two pictures compared pixel for pixel: how many pixels differ, where, and
// a picture that shows them to a person.
#pragma once

#include "picture.h"

namespace gaugebench {

struct PictureDifference {
    // Pixels that differ; where the sizes differ, every pixel that lies in
    // one picture only counts too.
    long count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // their bounding box, inclusive
    // The size of both together: the expected picture's pixels dimmed to a
    // quarter, each differing pixel in pure red.
    Picture shown;
};

PictureDifference compare_pictures(const Picture &expected, const Picture &seen);

} // namespace gaugebench
