// "gaugebench draw --panel" on panel files as aircraft panels write them.
// Backgrounds of every kind Windows reads (1, 4 and 8 bits with a palette,
// RLE8 and RLE4, 16, 24 and 32 bits, top-down), written here with known
// pixels, come out pixel for pixel. A panel file with every line form (a
// gauge at its own size, at a width keeping its shape, at width x height),
// comments after values and on lines of their own, keys in any case, keys the
// bench does not use, an empty file=, other makers' gauges that are not
// installed, a module!gauge whose module is not and lines that cannot be read: each line
// that cannot be used is named with its line, the rest is drawn (each gauge
// its own draw, resized; a module placed twice at both places), a gauge that
// cannot be shown but has a size is a labelled outline, the window is black
// and as large as what it holds, and the exit code is 2. Modules are looked
// for in the panel's folder, then in each --gauges folder in turn; a panel
// file with a byte-order mark, in the ANSI code page, with names in another
// case, sides of exactly 4096 and an OS/2 bitmap is read as the host reads it.
// Usage: panel_files_test <gaugebench.exe> <dist dir> <well-formed test module> <work dir>
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "png_pixels.h"
#include "tool_run.h"

namespace {

constexpr uint32_t outline_colour = 0xFFC800;

const uint32_t colours[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                              0x00FFFF, 0xFF00FF, 0x808080, 0x804000, 0x408020, 0x2040A0,
                              0xC0C0C0, 0x600060, 0x006060, 0xFFA040};

constexpr int bmp_width = 13, bmp_height = 5;

// The colour index of pixel (x, y), y from the top, for a bitmap of n
// colours: a stretch that changes at every pixel, then two runs.
int index_at(int x, int y, int n) {
    return (x < 5 ? x + y : x < 9 ? 7 : 3 + y) % n;
}

void put16(std::string &out, uint32_t v) { out.append(reinterpret_cast<const char *>(&v), 2); }
void put32(std::string &out, uint32_t v) { out.append(reinterpret_cast<const char *>(&v), 4); }

struct Background {
    const char *name;
    int bits;
    DWORD compression;
    int colour_count;   // palette entries (0: none), and the colours the pixels use
    bool top_down;
};

// Rows in the order the file stores them, each padded to 4 bytes.
std::string uncompressed_rows(const Background &b) {
    std::string out;
    for (int stored = 0; stored < bmp_height; ++stored) {
        const int y = b.top_down ? stored : bmp_height - 1 - stored;
        std::string row;
        uint32_t acc = 0;
        int filled = 0;
        for (int x = 0; x < bmp_width; ++x) {
            const int i = index_at(x, y, b.colour_count);
            const uint32_t c = colours[i];
            if (b.bits <= 8) {
                acc = (acc << b.bits) | uint32_t(i);
                filled += b.bits;
                if (filled == 8) {
                    row += char(acc);
                    acc = 0;
                    filled = 0;
                }
            } else if (b.bits == 16) {  // 5 bits a channel; these colours are 0 or 255 in each
                put16(row, ((c >> 19 & 31) << 10) | ((c >> 11 & 31) << 5) | (c >> 3 & 31));
            } else {
                row += char(c & 0xFF);
                row += char(c >> 8 & 0xFF);
                row += char(c >> 16 & 0xFF);
                if (b.bits == 32)
                    row += '\0';
            }
        }
        if (filled)
            row += char(acc << (8 - filled));
        row.resize((row.size() + 3) / 4 * 4, '\0');
        out += row;
    }
    return out;
}

// Run-length compressed rows, bottom-up: the first five pixels in absolute
// mode (padded to a word), then two encoded runs, an end of line after each
// row and the end of the bitmap after the last.
std::string rle_rows(const Background &b) {
    std::string out;
    for (int stored = 0; stored < bmp_height; ++stored) {
        const int y = bmp_height - 1 - stored;
        const int n = b.colour_count;
        std::string absolute;
        if (b.bits == 8) {
            for (int x = 0; x < 5; ++x)
                absolute += char(index_at(x, y, n));
        } else {
            for (int x = 0; x < 5; x += 2)
                absolute += char(index_at(x, y, n) << 4 | (x + 1 < 5 ? index_at(x + 1, y, n) : 0));
        }
        out += std::string("\0\5", 2) + absolute;
        if (absolute.size() % 2)
            out += '\0';
        for (int run : {5, 9}) {
            const int length = run == 5 ? 4 : bmp_width - 9;
            const int i = index_at(run, y, n);
            out += char(length);
            out += char(b.bits == 8 ? i : i << 4 | i);
        }
        out += stored == bmp_height - 1 ? std::string("\0\1", 2) : std::string("\0\0", 2);
    }
    return out;
}

std::string bmp_file(const Background &b) {
    const bool rle = b.compression != BI_RGB;
    const std::string bits = rle ? rle_rows(b) : uncompressed_rows(b);
    const int palette = b.bits <= 8 ? b.colour_count : 0;
    std::string out = "BM";
    put32(out, 14 + 40 + 4 * palette + uint32_t(bits.size()));
    put32(out, 0);
    put32(out, 14 + 40 + 4 * palette);
    put32(out, 40);
    put32(out, bmp_width);
    put32(out, uint32_t(b.top_down ? -bmp_height : bmp_height));
    put16(out, 1);
    put16(out, uint32_t(b.bits));
    put32(out, b.compression);
    put32(out, uint32_t(bits.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, uint32_t(palette));
    put32(out, 0);
    for (int i = 0; i < palette; ++i)
        put32(out, colours[i]);
    return out + bits;
}

bool write_file(const std::string &path, const std::string &bytes) {
    FILE *file = fopen(path.c_str(), "wb");
    const bool ok = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file)
        fclose(file);
    return check(ok, "cannot write %s", path.c_str());
}

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool read_drawing(const std::string &path, PngPixels &out, const char *what) {
    std::string why;
    return check(read_png(path, out, why), "%s: %s", what, why.c_str());
}

// A gauge's own drawing at width x height, each pixel from the nearest
// source pixel (its centre's): what the panel must show at its place.
PngPixels resized(const PngPixels &from, int width, int height) {
    PngPixels out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.pixels.push_back(from.at((2 * x + 1) * from.width / (2 * width),
                                         (2 * y + 1) * from.height / (2 * height)));
    return out;
}

void check_backgrounds(const std::string &tool, const std::string &work) {
    const Background backgrounds[] = {
        {"1-bit", 1, BI_RGB, 2, false},   {"4-bit", 4, BI_RGB, 16, false},
        {"8-bit", 8, BI_RGB, 16, false},  {"8-bit RLE", 8, BI_RLE8, 16, false},
        {"4-bit RLE", 4, BI_RLE4, 16, false}, {"16-bit", 16, BI_RGB, 8, false},
        {"24-bit", 24, BI_RGB, 16, false}, {"24-bit top-down", 24, BI_RGB, 16, true},
        {"32-bit", 32, BI_RGB, 16, false}, {"8-bit top-down", 8, BI_RGB, 16, true},
    };
    int n = 0;
    for (const Background &b : backgrounds) {
        const std::string stem = work + "/background" + std::to_string(n++);
        if (!write_file(stem + ".bmp", bmp_file(b)) ||
            !write_file(stem + ".cfg", "[Window00]\nfile=" + stem.substr(work.size() + 1) + ".bmp\n"))
            continue;
        const ToolResult r = run_tool(tool, {"draw", "--panel", stem + ".cfg", "-o", stem + ".png"});
        PngPixels drawn;
        if (!check(r.exit_code == 0 && r.err.empty(), "%s: exit code %lu, %s", b.name, r.exit_code,
                   r.err.c_str()) ||
            !read_drawing(stem + ".png", drawn, b.name))
            continue;
        int wrong = 0, first_x = -1, first_y = -1;
        uint32_t seen = 0, expected = 0;
        for (int y = 0; y < bmp_height && drawn.width == bmp_width && drawn.height == bmp_height; ++y)
            for (int x = 0; x < bmp_width; ++x) {
                const uint32_t want = colours[index_at(x, y, b.colour_count)];
                if (drawn.at(x, y) != want && wrong++ == 0) {
                    first_x = x, first_y = y, seen = drawn.at(x, y), expected = want;
                }
            }
        check(drawn.width == bmp_width && drawn.height == bmp_height && wrong == 0,
              "%s background: %d x %d, %d pixels wrong, the first at (%d, %d): 0x%06X, expected "
              "0x%06X", b.name, drawn.width, drawn.height, wrong, first_x, first_y, seen, expected);
    }
}

// Damaged bitmap files: each is drawn as far as it goes, or refused with
// the one message, and none makes the program read past what the file holds.
void check_damaged_backgrounds(const std::string &tool, const std::string &work) {
    const Background rgb = {"24-bit", 24, BI_RGB, 16, false}, rle = {"8-bit RLE", 8, BI_RLE8, 16, false};
    const std::string whole = bmp_file(rgb), runs = bmp_file(rle);
    auto with_size = [](std::string file, int32_t width, int32_t height) {
        memcpy(&file[18], &width, 4);
        memcpy(&file[22], &height, 4);
        return file;
    };
    auto with_offset = [](std::string file, uint32_t offset) {
        memcpy(&file[10], &offset, 4);
        return file;
    };
    struct DamagedCase {
        const char *what;
        std::string file;
        int width, height;  // as drawn; 0: refused
    } cases[] = {
        {"cut in its rows", whole.substr(0, whole.size() - 30), bmp_width, bmp_height},
        {"a run list cut short", runs.substr(0, runs.size() - 9), bmp_width, bmp_height},
        {"a size far beyond its rows", with_size(whole, 2000, 1500), 2000, 1500},
        {"cut in its header", whole.substr(0, 20), 0, 0},
        {"rows past its end", with_offset(whole, uint32_t(whole.size()) + 100), 0, 0},
        {"wider than any panel", with_size(whole, 5000, 5), 0, 0},
        {"a top-down run list", with_size(runs, bmp_width, -bmp_height), 0, 0},
    };
    for (const DamagedCase &c : cases) {
        const std::string bitmap = work + "/damaged.bmp", cfg = work + "/damaged.cfg";
        const std::string png = work + "/damaged.png";
        DeleteFileA(png.c_str());
        if (!write_file(bitmap, c.file) || !write_file(cfg, "[Window00]\nfile=damaged.bmp\n"))
            continue;
        const ToolResult r = run_tool(tool, {"draw", "--panel", cfg, "-o", png});
        if (c.width == 0) {
            const std::string expected =
                cfg + ":2: file: " + bitmap + ": not a bitmap that Windows can read\n";
            check(r.exit_code == 2 && r.err == expected, "a bitmap %s: exit code %lu, \"%s\"", c.what,
                  r.exit_code, r.err.c_str());
            continue;
        }
        PngPixels drawn;
        if (check(r.exit_code == 0 && r.err.empty(), "a bitmap %s: exit code %lu, %s", c.what,
                  r.exit_code, r.err.c_str()) &&
            read_drawing(png, drawn, c.what))
            check(drawn.width == c.width && drawn.height == c.height, "a bitmap %s: %d x %d, expected %d x %d",
                  c.what, drawn.width, drawn.height, c.width, c.height);
    }
}

struct Placed {
    PngPixels picture;  // its own drawing, resized to its place
    int x, y;
};

struct Outline {
    int left, top, right, bottom;  // right and bottom exclusive
};

void check_line_forms(const std::string &tool, const std::string &dist, const std::string &fixture,
                      const std::string &work) {
    const std::string gauges = work + "/gauges", panel = work + "/cockpit/panel.cfg";
    CreateDirectoryA(gauges.c_str(), nullptr);
    CreateDirectoryA((work + "/cockpit").c_str(), nullptr);
    for (const char *module : {"taviron.AP_A.gau", "taviron.AP_B.gau"})
        CopyFileA((dist + "/" + module).c_str(), (gauges + "/" + module).c_str(), FALSE);
    CopyFileA(fixture.c_str(), (gauges + "/bench.well_formed.gau").c_str(), FALSE);
    write_file(panel, "// An autopilot panel, as aircraft panels write it\n"       // 1
                      "; comments of both kinds, on lines of their own\n"          // 2
                      "[Window Titles]\n"                                          // 3
                      "window00=Autopilot and others\n"                            // 4
                      "\n"                                                         // 5
                      "[WINDOW00]\n"                                               // 6
                      "file=\n"                                                    // 7
                      "size_mm=400, 300\n"                                         // 8
                      "Visible=1 ; shown at start\n"                               // 9
                      "   Gauge00 = taviron.AP_B , 10 , 5   // at its own size\n"  // 10
                      "gauge01=taviron.AP_A, 10, 100, 200 ; 200 wide, its shape kept\n"  // 11
                      "GAUGE02=bench.well_formed.gau, 230, 100, 40, 30\n"          // 12
                      "gauge03=Cessna.Attitude, 300, 5, 90, 60 // another maker's\n"  // 13
                      "gauge04=Cessna.Altimeter, 300, 80      ; no size given\n"   // 14
                      "gauge05=radios!Com1, 220, 5, 70, 40\n"                       // 15
                      "gauge06=taviron.AP_B, ten, 5\n"                              // 16
                      "gauge07=taviron.AP_B\n"                                      // 17
                      "gauge08=taviron.AP_A, 10, 160, 50, 20\n"                     // 18
                      "window_pos=0.0, 0.0\n");                                     // 19
    const std::string out = work + "/cockpit.png";
    const ToolResult r = run_tool(tool, {"draw", "--panel", panel, "--gauges", gauges, "0x6A=1",
                                         "0x67=1", "0x6B=45", "-o", out});
    const std::string expected_err = replaced(replaced(
        "P:13: gauge03: Cessna.Attitude is not installed: no Cessna.Attitude.gau in C or G\n"
        "P:14: gauge04: Cessna.Altimeter is not installed: no Cessna.Altimeter.gau in C or G\n"
        "P:15: gauge05: radios!Com1 is not installed: no radios.gau in C or G\n"
        "P:16: gauge06: taviron.AP_B: X \"ten\" is not a whole number\n"
        "P:17: gauge07: expected NAME, X, Y[, WIDTH[, HEIGHT]], found 1 field\n",
        "P:", panel + ":"), " C or G\n", " " + work + "/cockpit or " + gauges + "\n");
    check(r.exit_code == 2 && r.out == out + ": 390 x 180 pixels\n" && r.err == expected_err,
          "draw --panel: exit code %lu\n  stdout \"%s\"\n  stderr \"%s\"\n  expected \"%s\"",
          r.exit_code, r.out.c_str(), r.err.c_str(), expected_err.c_str());

    // Each gauge as draw draws it alone, at its place and size.
    std::vector<Placed> placed;
    struct Own { std::string module; int x, y, width, height; } own[] = {
        {"taviron.AP_B", 10, 5, 0, 0}, {"taviron.AP_A", 10, 100, 200, 50},
        {"bench.well_formed", 230, 100, 40, 30}, {"taviron.AP_A", 10, 160, 50, 20}};
    for (const Own &g : own) {
        const std::string alone = work + "/" + g.module + ".png";
        const ToolResult d = run_tool(tool, {"draw", gauges + "/" + g.module + ".gau", "0x6A=1",
                                             "0x67=1", "0x6B=45", "-o", alone});
        PngPixels picture;
        if (!check(d.exit_code == 0, "draw %s: %s", g.module.c_str(), d.err.c_str()) ||
            !read_drawing(alone, picture, g.module.c_str()))
            return;
        placed.push_back({g.width ? resized(picture, g.width, g.height) : picture, g.x, g.y});
    }
    const Outline outlines[] = {{300, 5, 390, 65}, {220, 5, 290, 45}};
    PngPixels canvas;
    if (!read_drawing(out, canvas, "draw --panel") ||
        !check(canvas.width == 390 && canvas.height == 180, "the panel is %d x %d, expected 390 x 180",
               canvas.width, canvas.height))
        return;
    int wrong = 0, label_pixels[2] = {0, 0};
    std::string first;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t seen = canvas.at(x, y);
            uint32_t expected = 0;  // black: the window has no bitmap
            bool label_or_black = false;
            for (size_t i = 0; i < 2; ++i) {
                const Outline &o = outlines[i];
                if (x < o.left || y < o.top || x >= o.right || y >= o.bottom)
                    continue;
                const bool edge = x == o.left || y == o.top || x == o.right - 1 || y == o.bottom - 1;
                expected = edge ? outline_colour : 0;
                label_or_black = !edge;
                label_pixels[i] += !edge && seen == outline_colour;
            }
            for (const Placed &p : placed)
                if (x >= p.x && y >= p.y && x < p.x + p.picture.width && y < p.y + p.picture.height) {
                    expected = p.picture.at(x - p.x, y - p.y);
                    label_or_black = false;
                }
            const bool ok = seen == expected || (label_or_black && seen == outline_colour);
            if (!ok && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    check(wrong == 0, "draw --panel: %d pixels are not the gauges at their places, the outlines "
          "and black; the first at %s", wrong, first.c_str());
    check(label_pixels[0] > 20 && label_pixels[1] > 20,
          "the outlines carry no label: %d and %d label pixels", label_pixels[0], label_pixels[1]);
}

// No file= at all, the module in the panel file's own folder: the gauge on
// black, the window as large as its extent, nothing to report. The file has
// Windows line ends and none after its last line, as editors leave it.
void check_no_bitmap(const std::string &tool, const std::string &dist, const std::string &work) {
    const std::string folder = work + "/own_folder";
    CreateDirectoryA(folder.c_str(), nullptr);
    CopyFileA((dist + "/taviron.AP_B.gau").c_str(), (folder + "/taviron.AP_B.gau").c_str(), FALSE);
    write_file(folder + "/panel.cfg", "[Window00]\r\ngauge00=taviron.AP_B, 4, 3");
    const ToolResult r = run_tool(tool, {"draw", "--panel", folder + "/panel.cfg", "-o", folder + "/panel.png"});
    const ToolResult d = run_tool(tool, {"draw", folder + "/taviron.AP_B.gau", "-o", folder + "/alone.png"});
    PngPixels panel, alone;
    if (!check(r.exit_code == 0 && r.err.empty() && r.out == folder + "/panel.png: 196 x 93 pixels\n",
               "no file=: exit code %lu, \"%s\" \"%s\"", r.exit_code, r.out.c_str(), r.err.c_str()) ||
        !read_drawing(folder + "/panel.png", panel, "no file=") || !read_drawing(folder + "/alone.png", alone, "draw"))
        return;
    int wrong = 0;
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x)
            wrong += panel.at(x, y) != (x >= 4 && y >= 3 ? alone.at(x - 4, y - 3) : 0u);
    check(wrong == 0, "no file=: %d pixels are not the gauge at (4, 3) on black", wrong);
}

// A file= that cannot be used is named with its line; the gauges still show.
void check_bad_backgrounds(const std::string &tool, const std::string &dist, const std::string &work) {
    write_file(work + "/not_a_bitmap.bmp", "BM but nothing else\n");
    struct BadCase {
        const char *file;
        const char *message;
    } cases[] = {{"missing.bmp", ": cannot read the file: there is no such file [file-unreadable]"},
                 {"not_a_bitmap.bmp", ": not a bitmap that Windows can read"}};
    for (const BadCase &c : cases) {
        const std::string cfg = work + "/bad_background.cfg";
        write_file(cfg, std::string("[Window00]\nFile=") + c.file + "   // the bitmap\ngauge00=taviron.AP_B, 0, 0\n");
        const ToolResult r = run_tool(tool, {"draw", "--panel", cfg, "--gauges", dist, "-o",
                                             work + "/bad_background.png"});
        const std::string expected = cfg + ":2: File: " + work + "/" + c.file + c.message + "\n";
        check(r.exit_code == 2 && r.err == expected &&
                  r.out == work + "/bad_background.png: 192 x 90 pixels\n",
              "file=%s: exit code %lu, stdout \"%s\", stderr \"%s\", expected \"%s\"", c.file,
              r.exit_code, r.out.c_str(), r.err.c_str(), expected.c_str());
    }
}

// Sizes outside 1 to 4096 are named; a window left with nothing to show too.
void check_sizes(const std::string &tool, const std::string &dist, const std::string &work) {
    const std::string cfg = work + "/sizes.cfg";
    write_file(cfg, "[Window00]\ngauge00=taviron.AP_B, 0, 0, 0\ngauge01=taviron.AP_A, 0, 0, 200, 5000\n");
    const ToolResult r = run_tool(tool, {"draw", "--panel", cfg, "--gauges", dist, "-o", work + "/sizes.png"});
    const std::string expected =
        cfg + ":2: gauge00: taviron.AP_B: WIDTH and HEIGHT must be from 1 to 4096\n" + cfg +
        ":3: gauge01: taviron.AP_A: WIDTH and HEIGHT must be from 1 to 4096\n" + cfg +
        ": no window section names a gauge or a background\n";
    check(r.exit_code == 2 && r.out.empty() && r.err == expected,
          "sizes: exit code %lu, stderr \"%s\", expected \"%s\"", r.exit_code, r.err.c_str(),
          expected.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: panel_files_test <gaugebench.exe> <dist dir> <test module> <work dir>\n");
        return 2;
    }
    const std::string tool = argv[1], dist = argv[2], fixture = argv[3], work = argv[4];
    CreateDirectoryA(work.c_str(), nullptr);
    check_backgrounds(tool, work);
    check_damaged_backgrounds(tool, work);
    check_line_forms(tool, dist, fixture, work);
    check_no_bitmap(tool, dist, work);
    check_bad_backgrounds(tool, dist, work);
    check_sizes(tool, dist, work);
    return check_summary("panel_files_test");
}
