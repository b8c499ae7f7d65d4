// Comparing two snapshots field by field, bitmap by bitmap, pixel by pixel.
#include "snapshot_comparison.h"

#include <algorithm>
#include <map>

#include "picture_difference.h"
#include "text_format.h"

namespace gaugebench {

namespace {

// Turns two snapshots into a list of readable differences, the first snapshot being the old build
// and the second the new one; swapping them reverses the wording. Fields are matched by key,
// bitmaps by id, and the picture comes last. Pixels are compared only between images of equal
// size, because an index stands for the same place only when the widths agree. Bitmaps and the
// picture share pixels_differing for that step.
void compare_fields(const ModuleSnapshot &a, const ModuleSnapshot &b, std::vector<std::string> &out) {
    std::map<std::string, std::string> in_b(b.fields.begin(), b.fields.end());
    std::map<std::string, std::string> in_a(a.fields.begin(), a.fields.end());
    for (const auto &[key, value] : a.fields) {
        auto found = in_b.find(key);
        if (found == in_b.end())
            out.push_back(key + ": " + value + " in the old build only");
        else if (found->second != value)
            out.push_back(key + ": " + value + " -> " + found->second);
    }
    for (const auto &[key, value] : b.fields)
        if (!in_a.count(key))
            out.push_back(key + ": " + value + " in the new build only");
}

// "1 pixel differs, the first at (3, 4)"
std::string pixels_differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, int width) {
    size_t count = 0, first = 0;
    // count++ is reached only for a pixel that differs, so first is set once, at the earliest
    // difference. The loop ends with the shorter list.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i] && count++ == 0)
            first = i;
    if (!count)
        return "";
    // The index is turned back into a place by the width: index 43 in a row of 10 is (3, 4). The
    // two endings work in opposition, giving "1 pixel differs" but "2 pixels differ".
    return format("%zu pixel%s differ%s, the first at (%d, %d)", count, count == 1 ? "" : "s", count == 1 ? "s" : "",
                  int(first % size_t(width)), int(first / size_t(width)));
}

std::string colour_text(uint32_t rgb) { return format("#%06X", unsigned(rgb & 0xFFFFFF)); }

// Each palette entry that differs, the first few, with the old colour, the
// new one and how many of the old bitmap's pixels use it; then how many more.
void compare_palettes(const std::string &name, const SnapshotBitmap &a, const SnapshotBitmap &b,
                      std::vector<std::string> &out) {
    constexpr size_t shown = 8;
    // Counts how often each value occurs among the old bitmap's pixels, to tell whether a changed
    // entry is visible there.
    std::map<uint32_t, size_t> used;
    for (uint32_t index : a.pixels)
        ++used[index];
    size_t changed = 0;
    // Running to the longer palette's size also reports entries that only one build has; in_a and
    // in_b guard each access.
    for (size_t i = 0; i < std::max(a.palette.size(), b.palette.size()); ++i) {
        const bool in_a = i < a.palette.size(), in_b = i < b.palette.size();
        if (in_a && in_b && a.palette[i] == b.palette[i])
            continue;
        // Counting goes on past the limit so that the closing line is right: 11 changed entries
        // give eight lines and "3 more entries differ".
        if (++changed > shown)
            continue;
        const size_t pixels = used.count(uint32_t(i)) ? used[uint32_t(i)] : 0;
        // An entry that only the new build has gets no usage text, since the counts come from the
        // old pixels.
        const std::string use = !in_a ? std::string()
                                : pixels ? format(", used by %zu pixel%s", pixels, pixels == 1 ? "" : "s")
                                         : std::string(", used by no pixel");
        out.push_back(name + format("palette entry %zu: ", i) +
                      (in_a && in_b ? colour_text(a.palette[i]) + " -> " + colour_text(b.palette[i])
                       : in_a       ? colour_text(a.palette[i]) + " in the old build only"
                                    : colour_text(b.palette[i]) + " in the new build only") +
                      use);
    }
    if (changed > shown)
        out.push_back(name + format("palette: %zu more entries differ", changed - shown));
}

void compare_bitmaps(const ModuleSnapshot &a, const ModuleSnapshot &b, std::vector<std::string> &out) {
    for (const auto &[id, old_bitmap] : a.bitmaps) {
        const std::string name = format("bitmap %d: ", id);
        auto found = b.bitmaps.find(id);
        if (found == b.bitmaps.end()) {
            out.push_back(name + "in the old build only");
            continue;
        }
        const SnapshotBitmap &new_bitmap = found->second;
        // A change of size or depth is reported alone, as palette and pixels could not be matched
        // entry by entry afterwards.
        if (old_bitmap.width != new_bitmap.width || old_bitmap.height != new_bitmap.height ||
            old_bitmap.bits_per_pixel != new_bitmap.bits_per_pixel) {
            out.push_back(name + format("%d x %d, %d bits per pixel -> %d x %d, %d bits per pixel", old_bitmap.width,
                                        old_bitmap.height, old_bitmap.bits_per_pixel, new_bitmap.width,
                                        new_bitmap.height, new_bitmap.bits_per_pixel));
            continue;
        }
        // Palette and pixels are compared separately: recolouring an entry changes the palette
        // lines but not the indices, so no pixel is reported as differing for it.
        if (old_bitmap.palette != new_bitmap.palette)
            compare_palettes(name, old_bitmap, new_bitmap, out);
        const std::string pixels = pixels_differing(old_bitmap.pixels, new_bitmap.pixels, old_bitmap.width);
        if (!pixels.empty())
            out.push_back(name + pixels);
    }
    // Only presence is tested here, because ids found in both builds were handled by the loop
    // above.
    for (const auto &entry : b.bitmaps)
        if (!a.bitmaps.count(entry.first))
            out.push_back(format("bitmap %d: in the new build only", entry.first));
}

} // namespace

std::vector<std::string> compare_snapshots(const ModuleSnapshot &a, const ModuleSnapshot &b) {
    std::vector<std::string> out;
    compare_fields(a, b, out);
    compare_bitmaps(a, b, out);
    // The count is used only when both sizes agree; otherwise the sizes are reported in its place.
    const long differing = compare_pictures(a.picture, b.picture).count;
    if (a.picture.width != b.picture.width || a.picture.height != b.picture.height)
        out.push_back(format("picture: %d x %d -> %d x %d", a.picture.width, a.picture.height, b.picture.width,
                             b.picture.height));
    else if (differing)
        out.push_back("picture: " + pixels_differing(a.picture.pixels, b.picture.pixels, a.picture.width));
    return out;
}

} // namespace gaugebench
