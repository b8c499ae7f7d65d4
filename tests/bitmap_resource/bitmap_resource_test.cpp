// The bench's bitmap reader: every depth and row order it reads, the
// language it prefers, the bodies it refuses and why, and the list of ids.
// The bitmaps are written into a copy of this program, which is then loaded
// as a data file.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "bitmap_resource.h"
#include "check.h"
#include "dib_bodies.h"

namespace {
// A language id packs a main language and a sublanguage; resources are stored and looked up under
// the packed value.
constexpr WORD us_english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD german = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// A body to write and what the reader must report of it. Size, stride and row order are not
// listed, as check_readable works them out from shape and cut.
struct Readable {
    int id;
    const char *what;
    DibShape shape;
    size_t cut;             // bytes left off the body's end
    // biClrUsed where it is set; otherwise two to the power of the depth up to 8 bits, and 0 above
    // that, where no table is written.
    int colour_count;
    // False where the cut leaves a row incomplete: fixture 19 has 40 + 1024 + 8 - 1 = 1071 bytes,
    // so it must load without offering its pixels.
    bool pixels_usable;
};

// Bodies the reader takes. With `cut`, the rows run past the body's end.
const Readable readable[] = {
    {10, "8 bits, bottom-up", {3, 2, 8}, 0, 256, true},
    {11, "8 bits, top-down", {3, -2, 8}, 0, 256, true},
    {12, "8 bits, 16 colours used", {5, 3, 8, 16}, 0, 16, true},
    {13, "1 bit", {9, 2, 1}, 0, 2, true},
    {14, "4 bits, 3 colours used", {5, 1, 4, 3}, 0, 3, true},
    {15, "16 bits", {3, 1, 16}, 0, 0, true},
    {16, "24 bits, top-down", {3, -2, 24}, 0, 0, true},
    {17, "32 bits with an optional colour table", {2, 2, 32, 2}, 0, 2, true},
    {18, "8 bits, a version 5 header", {4, 1, 8, 0, BI_RGB, 124}, 0, 256, true},
    {19, "8 bits, the last row one byte short", {3, 2, 8}, 1, 256, false},
};

// A body the reader must turn down. Matching a word of the reason keeps a refusal on unrelated
// grounds from passing.
struct Refused {
    int id;
    const char *what;
    DibShape shape;
    size_t cut;
    const char *why;        // a word the reason must hold
};

// The cuts of the last two are counted from a body of 40 + 1024 + 4 = 1068 bytes: 1004 off leaves
// 64, the header and 6 of 256 entries; 1036 off leaves 32, less than the 40-byte header.
const Refused refused[] = {
    {30, "run-length compressed", {4, 1, 8, 0, BI_RLE8}, 0, "compression"},
    {31, "bit fields", {4, 1, 16, 0, BI_BITFIELDS}, 0, "compression"},
    {32, "12 bits per pixel", {4, 1, 12}, 0, "bits per pixel"},
    {33, "width 0", {0, 1, 8}, 0, "width"},
    {34, "height 0", {4, 0, 8}, 0, "height"},
    {35, "width beyond 32767", {40000, 1, 1}, 0, "width"},
    {36, "an OS/2 core header", {4, 1, 8, 0, BI_RGB, 12}, 0, "header size"},
    {37, "two planes", {4, 1, 8, 0, BI_RGB, 40, 2}, 0, "planes"},
    {38, "300 colours for 8 bits", {4, 1, 8, 300}, 0, "colours"},
    {39, "colour table past the body", {1, 1, 8}, 4 + 1000, "colour table"},
    {40, "shorter than a header", {1, 1, 8}, 4 + 1024 + 8, "too short"},
};

// Windows does not let a running program's file be written, so the resources go into a copy. The
// process id keeps concurrent runs apart. An empty result means the copy failed.
std::string copy_of_this_program() {
    char own[MAX_PATH], dir[MAX_PATH];
    GetModuleFileNameA(nullptr, own, sizeof own);
    GetTempPathA(sizeof dir, dir);
    // The name adds at most 35 characters to dir: 21 of prefix, 10 digits and 4 of extension.
    char copy[MAX_PATH + 40];
    snprintf(copy, sizeof copy, "%sbitmap_resource_test_%lu.exe", dir, GetCurrentProcessId());
    return CopyFileA(own, copy, FALSE) ? std::string(copy) : std::string();
}

// body is taken by value because UpdateResourceA wants a pointer to non-const data.
bool add(HANDLE update, int id, WORD language, std::vector<uint8_t> body) {
    return check(UpdateResourceA(update, RT_BITMAP, MAKEINTRESOURCEA(id), language, body.data(),
                                 DWORD(body.size())),
                 "UpdateResourceA(bitmap %d) failed: error %lu", id, GetLastError());
}

// Every fixture bitmap, written into the program copy at `path`.
bool write_fixtures(const std::string &path) {
    // FALSE keeps the resources already in the copy. Additions reach the file only at
    // EndUpdateResourceA.
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    if (!check(update != nullptr, "BeginUpdateResourceA(%s) failed: error %lu", path.c_str(), GetLastError()))
        return false;
    // One failure does not stop the later additions, so a single run reports them together.
    bool ok = true;
    for (const Readable &r : readable)
        ok &= add(update, r.id, us_english, make_dib(r.shape, r.cut));
    for (const Refused &r : refused)
        ok &= add(update, r.id, us_english, make_dib(r.shape, r.cut));
    // 50: in German only. 51: in German 7 wide and in US English 5 wide.
    ok &= add(update, 50, german, make_dib({6, 1, 8}));
    // The two widths differ so that the width alone tells which language was loaded.
    ok &= add(update, 51, german, make_dib({7, 1, 8}));
    ok &= add(update, 51, us_english, make_dib({5, 1, 8}));
    // A bitmap under a name, not a number, is no id.
    std::vector<uint8_t> named = make_dib({2, 1, 8});
    ok &= check(UpdateResourceA(update, RT_BITMAP, "NAMED", us_english, named.data(), DWORD(named.size())),
                "UpdateResourceA(named bitmap) failed: error %lu", GetLastError());
    // A failed addition discards the whole update. ok is tested last so that the update is ended
    // either way, and a successful discard still returns false.
    return check(EndUpdateResourceA(update, !ok), "EndUpdateResourceA failed: error %lu", GetLastError()) && ok;
}

void check_readable(HMODULE module, const Readable &r) {
    bench::BitmapResource b;
    std::string why;
    if (!check(bench::load_bitmap_resource(module, r.id, b, why), "bitmap %d (%s): refused: %s", r.id, r.what,
               why.c_str()))
        return;
    const LONG rows = r.shape.height < 0 ? -r.shape.height : r.shape.height;
    const int stride = row_bytes(r.shape.width, r.shape.bits_per_pixel);
    // Built again just for its length, which already allows for the cut.
    const size_t body = make_dib(r.shape, r.cut).size();
    // The table follows the header's stated size: 124 bytes for fixture 18, 40 for the others.
    const uint8_t *table = reinterpret_cast<const uint8_t *>(b.header) + r.shape.header_size;
    // Flags and pointer comparisons become 0 or 1 here, so one loop can check and report them
    // beside the numbers.
    const struct {
        const char *field;
        long seen, expected;
    } fields[] = {
        {"id", b.id, r.id},
        {"size", long(b.size), long(body)},
        {"width", b.width, r.shape.width},
        {"height", b.height, rows},
        {"bits_per_pixel", b.bits_per_pixel, r.shape.bits_per_pixel},
        {"stride", b.stride, stride},
        {"bottom_up", b.bottom_up, r.shape.height > 0},
        {"colour_count", b.colour_count, r.colour_count},
        {"colours at the table", b.colours == (r.colour_count ? reinterpret_cast<const RGBQUAD *>(table) : nullptr), 1},
        {"pixels_usable", b.pixels_usable(), r.pixels_usable},
    };
    for (const auto &f : fields)
        check(f.seen == f.expected, "bitmap %d (%s): %s %ld, expected %ld", r.id, r.what, f.field, f.seen, f.expected);
    // The checks below read row bytes, which a shortened body does not fully hold.
    if (!b.pixels_usable())
        return;
    // With 16 colours the rows start 64 bytes after the table does, not 1024 as with a full table.
    check(b.bits == table + 4 * r.colour_count, "bitmap %d (%s): rows do not follow the colour table", r.id,
          r.what);
    // Green is written as twice the index, cut to a byte: entry 255 holds 510 - 256 = 254.
    if (r.colour_count)
        check(b.colours[r.colour_count - 1].rgbGreen == uint8_t(2 * (r.colour_count - 1)),
              "bitmap %d (%s): last colour entry not the one written", r.id, r.what);
    // The rows as stored, and for 8 bits the pixels as displayed.
    for (int n = 0; n < rows; ++n)
        check(b.stored_row(n)[stride - 1] == uint8_t(n * 16 + stride - 1), "bitmap %d (%s): stored row %d misread",
              r.id, r.what, n);
    if (r.shape.bits_per_pixel == 8)
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < r.shape.width; ++x) {
                // Displayed row 0 is the last stored row when bottom-up. In fixture 10, pixel
                // (2,0) comes from stored row 1 and must be 1 * 16 + 2 = 18.
                const int stored = r.shape.height > 0 ? int(rows) - 1 - y : y;
                check(b.index_at(x, y) == uint8_t(stored * 16 + x), "bitmap %d (%s): pixel (%d,%d) is %u, expected %u",
                      r.id, r.what, x, y, b.index_at(x, y), uint8_t(stored * 16 + x));
            }
}

void check_refused(HMODULE module, const Refused &r) {
    bench::BitmapResource b;
    std::string why;
    const bool loaded = bench::load_bitmap_resource(module, r.id, b, why);
    // Both halves matter: the load must fail, and the reason must name the property that was
    // spoilt.
    check(!loaded && why.find(r.why) != std::string::npos, "bitmap %d (%s): loaded %d, why \"%s\"; expected a refusal naming %s",
          r.id, r.what, loaded, why.c_str(), r.why);
    check(!b.pixels_usable(), "bitmap %d (%s): refused but its pixels are offered", r.id, r.what);
}

void check_languages_and_ids(HMODULE module) {
    const struct {
        int id;
        const char *what;
        bool found;
        int width;
    } cases[] = {{50, "only in German", true, 6}, {51, "in German and US English", true, 5}, {60, "absent", false, 0}};
    for (const auto &c : cases) {
        bench::BitmapResource b;
        std::string why;
        const bool loaded = bench::load_bitmap_resource(module, c.id, b, why);
        // For the absent id the width must still be 0, so a failed load may not leave a size
        // behind.
        check(loaded == c.found && b.width == c.width, "bitmap %d (%s): loaded %d, width %d; expected %d, %d", c.id,
              c.what, loaded, b.width, c.found, c.width);
        if (!c.found)
            check(!why.empty() && b.header == nullptr, "bitmap %d (%s): no reason given", c.id, c.what);
    }

    // Vectors compare in order, so both tables must stay in ascending id order, below 50. Id 51 is
    // stored in two languages but expected once.
    std::vector<int> expected;
    for (const Readable &r : readable)
        expected.push_back(r.id);
    for (const Refused &r : refused)
        expected.push_back(r.id);
    expected.push_back(50);
    expected.push_back(51);
    const std::vector<int> ids = bench::bitmap_resource_ids(module);
    std::string seen;
    for (int id : ids) {
        char text[16];
        snprintf(text, sizeof text, " %d", id);
        seen += text;
    }
    check(ids == expected, "bitmap ids:%s; expected each fixture once, ascending, the named one left out", seen.c_str());
}
} // namespace

// Each stage runs only if the one before it succeeded, while the clean-up and the summary are
// reached in any case.
int main() {
    const std::string path = copy_of_this_program();
    if (check(!path.empty(), "cannot copy this program: error %lu", GetLastError()) && write_fixtures(path)) {
        // Loading as a data file maps the copy for resource access without running its code.
        HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (check(module != nullptr, "cannot load %s: error %lu", path.c_str(), GetLastError())) {
            for (const Readable &r : readable)
                check_readable(module, r);
            for (const Refused &r : refused)
                check_refused(module, r);
            check_languages_and_ids(module);
            // The copy must be unmapped before DeleteFileA, since Windows will not delete a file
            // that is still mapped as a module.
            FreeLibrary(module);
        }
    }
    if (!path.empty())
        DeleteFileA(path.c_str());
    return check_summary("bitmap_resource_test");
}
