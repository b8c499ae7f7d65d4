// Two pictures compared pixel for pixel: how many pixels differ, where, and
// pictures that show them to a person.
#pragma once

#include "picture.h"

namespace gaugebench {

struct PictureDifference {
    // Pixels that differ; where the sizes differ, every pixel that lies in
    // one picture only counts too.
    long count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // their bounding box, inclusive
    // The size of both together: each differing pixel in pure red, each
    // pixel the same in both shaded as asked, so that the red stands out.
    Picture shown;
};

// How a pixel the same in both pictures is shown: at a quarter of its
// brightness, or grey at a ninth of its brightness (its channels' mean / 3).
enum class SameShown { dimmed, grey };

PictureDifference compare_pictures(const Picture &expected, const Picture &seen,
                                   SameShown same = SameShown::dimmed);

// The old picture, the new one and their difference (as compare_pictures
// shows it, the same pixels grey) side by side, 4 pixels apart on dark grey.
Picture difference_picture(const Picture &old_picture, const Picture &new_picture);

} // namespace gaugebench
