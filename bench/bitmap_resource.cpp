/*
 * Finds a bitmap resource in a loaded module, checks its header against the size of its body, and
 * describes the picture through pointers into the module's own data; no pixel is copied.
 * load_bitmap_resource runs the checks in an order where later ones rely on earlier ones, and
 * hands each refusal to fail, which records the problem and the message. value_at then reads
 * single pixels of the picture so described. bitmap_resource_ids lists the numbers a module holds,
 * and bitmap_rule maps a problem to a rule name.
 */
#include "bitmap_resource.h"

#include <stdarg.h>
#include <stdio.h>

#include <algorithm>

namespace bench {
namespace {

// MAKELANGID puts the sublanguage above the low ten bits: (1 << 10) | 9 = 1033.
constexpr WORD us_english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
// Larger sides than this are taken for a damaged header, not a picture.
constexpr LONG largest_side = 32767;

// Returns false so that a check can refuse in one return statement. A message longer than the
// buffer is cut by vsnprintf, which still terminates it.
__attribute__((format(printf, 4, 5))) bool fail(BitmapResource &out, BitmapProblem problem,
                                                std::string &why, const char *format, ...) {
    out.problem = problem;
    char text[160];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    why = text;
    return false;
}

// Returning FALSE ends the enumeration, so the first language listed is the one kept. The last
// parameter carries the address of the caller's int.
BOOL CALLBACK note_first_language(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
    *reinterpret_cast<int *>(found) = language;
    return FALSE;
}

// The resource in language 1033 if there is one, else in the first language listed.
HRSRC find_bitmap(HMODULE module, int id) {
    HRSRC found = FindResourceExA(module, RT_BITMAP, MAKEINTRESOURCEA(id), us_english);
    if (found)
        return found;
    // No WORD is negative, so -1 still standing after the enumeration means that no language was
    // listed; 0 could not serve, being a language number itself.
    int language = -1;
    EnumResourceLanguagesA(module, RT_BITMAP, MAKEINTRESOURCEA(id), note_first_language,
                           reinterpret_cast<LONG_PTR>(&language));
    if (language < 0)
        return nullptr;
    return FindResourceExA(module, RT_BITMAP, MAKEINTRESOURCEA(id), WORD(language));
}

// What the system's error numbers for a resource that is not found mean for
// a bitmap the module should have.
const char *lookup_words(DWORD error) {
    switch (error) {
    case ERROR_RESOURCE_DATA_NOT_FOUND: return "the module has no resources at all";
    case ERROR_RESOURCE_TYPE_NOT_FOUND: return "the module has no bitmaps at all";
    case ERROR_RESOURCE_NAME_NOT_FOUND: return "the module has no bitmap with that number";
    case ERROR_RESOURCE_LANG_NOT_FOUND: return "the module has no bitmap with that number in any language";
    default: return "the system cannot read it";
    }
}

bool known_header_size(DWORD size) {
    // BITMAPINFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER: the first 40 bytes read alike.
    return size == sizeof(BITMAPINFOHEADER) || size == 108 || size == 124;
}

BOOL CALLBACK note_id(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
    // A resource named by a string has a pointer here instead of a number, and is left out of the
    // list.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int> *>(ids)->push_back(int(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

} // namespace

// Gives the stored value, not a colour: a table index up to 8 bits, the raw pixel above that. x
// and y count from the top left and are not checked here.
uint32_t BitmapResource::value_at(int x, int y) const {
    const uint8_t *row = stored_row(bottom_up ? height - 1 - y : y);
    const int bpp = bits_per_pixel;
    if (bpp < 8) {
        const int bit = x * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8, so byte 1
        // is shifted by 4; x = 3 starts at bit 12, so the same byte is shifted by 0.
        return (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
    }
    uint32_t value = 0;
    // Lowest byte first: the 24-bit pixel stored as 10 20 30 (hex) gives 0x302010.
    for (int i = 0; i < bpp / 8; ++i)
        value |= uint32_t(row[x * (bpp / 8) + i]) << (8 * i);
    return value;
}

bool load_bitmap_resource(HMODULE module, int id, BitmapResource &out, std::string &why) {
    using Problem = BitmapProblem;
    // Clears what an earlier load left, so that a refusal cannot leave the previous picture's
    // fields behind.
    out = BitmapResource{};
    out.id = id;
    HRSRC found = find_bitmap(module, id);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto *body = loaded ? static_cast<const uint8_t *>(LockResource(loaded)) : nullptr;
    if (!body) {
        // Taken before the message is built, since later calls may change the thread's last error.
        const DWORD error = GetLastError();
        return fail(out, Problem::missing, why, "no bitmap %d: error %lu (%s)", id, error,
                    lookup_words(error));
    }
    out.size = SizeofResource(module, found);
    // Must come before the header is read: the checks below use fields in these first 40 bytes.
    if (out.size < sizeof(BITMAPINFOHEADER))
        return fail(out, Problem::short_body, why, "bitmap %d is %lu bytes, too short for its header",
                    id, out.size);
    out.header = reinterpret_cast<const BITMAPINFOHEADER *>(body);
    const BITMAPINFOHEADER &h = *out.header;

    if (!known_header_size(h.biSize))
        return fail(out, Problem::header_size, why, "bitmap %d: header size %lu is none of 40, 108, 124",
                    id, h.biSize);
    // A body of 60 bytes passes the first length check yet may claim a 124-byte header, which
    // would put the colour table outside it.
    if (h.biSize > out.size)
        return fail(out, Problem::header_size, why, "bitmap %d: header of %lu bytes in a body of %lu",
                    id, h.biSize, out.size);
    if (h.biPlanes != 1)
        return fail(out, Problem::other, why, "bitmap %d: %u planes, not 1", id, h.biPlanes);
    if (h.biCompression != BI_RGB)
        return fail(out, Problem::other, why, "bitmap %d: compression %lu, only BI_RGB (0) is read",
                    id, h.biCompression);
    int depth = h.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return fail(out, Problem::other, why,
                    "bitmap %d: %d bits per pixel, not 1, 4, 8, 16, 24 or 32", id, depth);
    // The limits on both sides also keep the sizes below within 32 bits: at 32 bits per pixel a
    // row is at most 131068 bytes, and 32767 such rows are 4294705156, still under 2^32 with
    // header and table added.
    if (h.biWidth <= 0 || h.biWidth > largest_side)
        return fail(out, Problem::size, why, "bitmap %d: width %ld outside 1-%ld", id, h.biWidth,
                    largest_side);
    if (h.biHeight == 0 || h.biHeight < -largest_side || h.biHeight > largest_side)
        return fail(out, Problem::size, why, "bitmap %d: height %ld outside 1-%ld either way up", id,
                    h.biHeight, largest_side);

    // A picture of up to 8 bits has a full table unless biClrUsed says fewer entries;
    // a deeper one has only the optional table that biClrUsed counts.
    DWORD entries = depth <= 8 ? (h.biClrUsed ? h.biClrUsed : DWORD(1) << depth) : h.biClrUsed;
    if (depth <= 8 && entries > (DWORD(1) << depth))
        return fail(out, Problem::other, why, "bitmap %d: %lu colours for %d bits per pixel", id,
                    entries, depth);
    size_t table_end = size_t(h.biSize) + size_t(entries) * sizeof(RGBQUAD);
    // The count is tested as well as the end, because a 32-bit product can wrap: 0x40000000
    // entries of four bytes would come to 0.
    if (entries > 256 || table_end > out.size)
        return fail(out, Problem::other, why,
                    "bitmap %d: colour table of %lu entries runs past the body of %lu bytes", id,
                    entries, out.size);

    out.colours = entries ? reinterpret_cast<const RGBQUAD *>(body + h.biSize) : nullptr;
    out.colour_count = int(entries);
    out.width = int(h.biWidth);
    out.height = int(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    out.bottom_up = h.biHeight > 0;
    out.bits_per_pixel = depth;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
    // words, or 16 bytes.
    out.stride = int(((size_t(out.width) * size_t(depth) + 31) / 32) * 4);
    // Rows that do not fit in the body are not a refusal: the function still returns true, with
    // bits left as the reset made it. Success alone therefore does not promise pixels.
    if (table_end + size_t(out.stride) * size_t(out.height) <= out.size)
        out.bits = body + table_end;
    return true;
}

const char *bitmap_rule(BitmapProblem problem) {
    return problem == BitmapProblem::missing ? "bitmap-missing" : "bitmap-unreadable";
}

std::vector<int> bitmap_resource_ids(HMODULE module) {
    std::vector<int> ids;
    // note_id receives the address of ids through the LONG_PTR and appends to it during this call.
    EnumResourceNamesA(module, RT_BITMAP, note_id, reinterpret_cast<LONG_PTR>(&ids));
    // Each name is listed once; a module's directory is sorted already, a hand-made one need not be.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace bench
