// Two pictures compared pixel for pixel: how many pixels differ, where, and
// pictures that show them to a person.
#pragma once

#include <vector>

#include "area_outlines.h"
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

// One build as diff shows it: its picture and its mouse areas.
struct BuildPicture {
    Picture picture;
    std::vector<OutlinedArea> areas;
};

// diff's picture: the old build, the new one and their difference (as
// compare_pictures shows it, the same pixels grey), each enlarged by
// `scale`, side by side on dark grey under the captions "old", "new" and
// "difference" (in the labels' font, light grey). The areas are outlined
// over the parts (area_outlines.h), an area of the same box and kind in
// both builds in blue, one of the old build only in magenta, one of the new
// build only in green: over the old part the old build's, over the new part
// the new build's, over the difference all of them (blue, then magenta,
// then green), so that an area that moved shows in both places; in the
// difference a pixel that differs stays red.
struct DifferenceSheet {
    Picture picture;
    int parts_top = 0;      // the parts' first row, below the captions
    int part_left[3] = {};  // each part's first column: old, new, difference
};
DifferenceSheet difference_sheet(const BuildPicture &old_build, const BuildPicture &new_build, int scale);

// Its spacing: around the whole, between the columns (a column is as wide
// as its part or its caption, whichever is wider) and below the captions.
inline constexpr int sheet_margin = 6, sheet_column_gap = 8, sheet_caption_gap = 4;
inline constexpr uint32_t sheet_background = 0x00303030, sheet_caption_colour = 0x00D0D0D0;

} // namespace gaugebench
