// Every picture is an uncompressed 8-bit packed DIB, stored bottom-up, with
// the header values and body size of its kind; a row whose width is no
// multiple of four is filled out with zero bytes.
#include "artwork.h"
#include "check.h"

namespace {
void check_format(const char *module, const Picture &d, const PictureFormat &f) {
    const BITMAPINFOHEADER &h = *d.header;
    const struct {
        const char *field;
        long seen, expected;
    } fields[] = {
        {"body size", long(d.size), f.body_size},
        {"biSize", long(h.biSize), 40},
        {"biWidth", h.biWidth, f.width},
        {"biHeight", h.biHeight, f.height},
        {"biPlanes", h.biPlanes, 1},
        {"biBitCount", h.biBitCount, 8},
        {"biCompression", long(h.biCompression), BI_RGB},
        {"biSizeImage", long(h.biSizeImage), f.size_image},
        {"biXPelsPerMeter", h.biXPelsPerMeter, f.pels_per_metre},
        {"biYPelsPerMeter", h.biYPelsPerMeter, f.pels_per_metre},
        {"biClrUsed", long(h.biClrUsed), 256},
        {"biClrImportant", long(h.biClrImportant), 256},
    };
    for (const auto &field : fields)
        check(field.seen == field.expected, "%s bitmap %d: %s expected %ld, saw %ld", module, d.id,
              field.field, field.expected, field.seen);
    if (!readable(d))
        return;
    for (int row = 0; row < d.height; ++row)
        for (int x = d.width; x < d.stride; ++x)
            check(d.stored_row(row)[x] == 0, "%s bitmap %d: stored row %d, fill byte %d is %u",
                  module, d.id, row, x, d.stored_row(row)[x]);
}
} // namespace

void check_picture_formats(const ModuleArt &m) {
    for (const Picture *d : m.pictures())
        check_format(m.art->module, *d, d == &m.background ? m.art->background : lit_format);
}
