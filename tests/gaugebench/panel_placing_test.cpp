// "gaugebench draw --panel": where the modules of a panel file are found and
// how its gauges are placed, as aircraft panels use them. The panel's own
// folder is searched first, then each --gauges folder in the order given; a
// missing gauge says where it was looked for. A module placed twice (in one
// window, or in a main and a mini panel) is one gauge shown at each place;
// a gauge at 0, 0 given a size takes that size. Panel files as editors and
// the simulator's era write them: a byte-order mark, a name in the ANSI code
// page, names in another case, sides of exactly 4096, an OS/2 bitmap.
// Usage: panel_placing_test <gaugebench.exe> <dist dir> <well-formed test module> <work dir>
#include <windows.h>

#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "png_pixels.h"
#include "tool_run.h"

namespace {

bool write_file(const std::string &path, const std::string &bytes) {
    FILE *file = fopen(path.c_str(), "wb");
    const bool ok = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file)
        fclose(file);
    return check(ok, "cannot write %s", path.c_str());
}

bool copy_file(const std::string &from, const std::string &to) {
    return check(CopyFileW(utf16(from).c_str(), utf16(to).c_str(), FALSE), "cannot copy %s to %s",
                 from.c_str(), to.c_str());
}

std::string made_folder(const std::string &path) {
    CreateDirectoryW(utf16(path).c_str(), nullptr);
    return path;
}

// A gauge's own drawing at width x height, each pixel from the nearest
// source pixel (its centre's), as the panel shows it.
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

// The module drawn alone with `values`; empty if it cannot be.
PngPixels drawn_alone(const std::string &tool, const std::string &module, const std::string &png,
                      const std::vector<std::string> &values) {
    std::vector<std::string> args = {"draw", module, "-o", png};
    args.insert(args.end(), values.begin(), values.end());
    const ToolResult r = run_tool(tool, args);
    PngPixels picture;
    std::string why;
    check(r.exit_code == 0 && read_png(png, picture, why), "draw %s: exit code %lu, %s %s",
          module.c_str(), r.exit_code, r.err.c_str(), why.c_str());
    return picture;
}

struct Place {
    PngPixels picture;  // as it must show there
    int x, y;
};

// How many pixels of the panel drawing are not what the places show (the
// last place on top) on black.
int wrong_pixels(const PngPixels &panel, const std::vector<Place> &places) {
    int wrong = 0;
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            uint32_t expected = 0;
            for (const Place &p : places)
                if (x >= p.x && y >= p.y && x < p.x + p.picture.width && y < p.y + p.picture.height)
                    expected = p.picture.at(x - p.x, y - p.y);
            wrong += panel.at(x, y) != expected;
        }
    return wrong;
}

struct PanelCase {
    const char *what;
    std::string file;                 // the panel file's bytes
    std::vector<std::string> extra;   // more arguments: --gauges, values
    unsigned long exit_code;
    int width, height;                // the drawing's size
    std::vector<Place> places;        // what it shows; none: only its size is checked
    std::string err;                  // all of standard error, "P" for the panel file's path
};

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void check_case(const std::string &tool, const std::string &folder, const PanelCase &c) {
    const std::string panel = folder + "/panel.cfg", png = folder + "/panel.png";
    DeleteFileW(utf16(png).c_str());
    if (!write_file(panel, c.file))
        return;
    std::vector<std::string> args = {"draw", "--panel", panel, "-o", png};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolResult r = run_tool(tool, args);
    const std::string out = png + ": " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                            " pixels\n";
    const std::string err = replaced(c.err, "P:", panel + ":");
    if (!check(r.exit_code == c.exit_code && r.out == out && r.err == err,
               "%s: exit code %lu (expected %lu)\n  stdout \"%s\"\n  expected \"%s\"\n  stderr \"%s\"\n"
               "  expected \"%s\"", c.what, r.exit_code, c.exit_code, r.out.c_str(), out.c_str(),
               r.err.c_str(), err.c_str()))
        return;
    PngPixels drawn;
    std::string why;
    if (!c.places.empty() && check(read_png(png, drawn, why), "%s: %s", c.what, why.c_str()))
        check(wrong_pixels(drawn, c.places) == 0, "%s: %d pixels are not the gauges at their places",
              c.what, wrong_pixels(drawn, c.places));
}

void put16(std::string &out, uint32_t v) { out.append(reinterpret_cast<const char *>(&v), 2); }
void put32(std::string &out, uint32_t v) { out.append(reinterpret_cast<const char *>(&v), 4); }

// A 3 x 2 bitmap with an OS/2 (core) header, 24 bits, bottom-up, and its
// pixels from the top.
std::string core_bitmap(std::vector<uint32_t> &pixels) {
    pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF, 0x123456};
    std::string rows;
    for (int y = 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 3; ++x) {
            const uint32_t c = pixels[size_t(y) * 3 + x];
            row += char(c & 0xFF);
            row += char(c >> 8 & 0xFF);
            row += char(c >> 16 & 0xFF);
        }
        row.resize(12, '\0');
        rows += row;
    }
    std::string out = "BM";
    put32(out, uint32_t(14 + 12 + rows.size()));
    put32(out, 0);
    put32(out, 14 + 12);
    put32(out, 12);
    put16(out, 3);
    put16(out, 2);
    put16(out, 1);
    put16(out, 24);
    return out + rows;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: panel_placing_test <gaugebench.exe> <dist dir> <test module> <work dir>\n");
        return 2;
    }
    const std::string tool = argv[1], dist = argv[2], fixture = argv[3];
    const std::string work = made_folder(argv[4]);
    const std::string ap_b = dist + "/taviron.AP_B.gau", ap_a = dist + "/taviron.AP_A.gau";
    const std::vector<std::string> values = {"0x6A=1", "0x6B=45", "0x67=1"};
    const PngPixels heading = drawn_alone(tool, ap_b, work + "/heading.png", values);
    const PngPixels mode = drawn_alone(tool, ap_a, work + "/mode.png", values);
    const PngPixels own = drawn_alone(tool, fixture, work + "/own.png", values);
    if (heading.width != 192 || mode.width != 319 || own.width == 0)
        return check_summary("panel_placing_test");

    // The panel's folder, then each --gauges folder in turn: the first that
    // has the module gives it. "own" lies in the panel's folder and (as
    // another module) in the first; taviron.AP_B in the first (as the test
    // module) and in the second; taviron.AP_A only in the second.
    const std::string panel_folder = made_folder(work + "/aircraft");
    const std::string first = made_folder(work + "/first"), second = made_folder(work + "/second");
    copy_file(fixture, panel_folder + "/own.gau");
    copy_file(ap_a, first + "/own.gau");
    copy_file(fixture, first + "/taviron.AP_B.gau");
    copy_file(ap_b, second + "/taviron.AP_B.gau");
    copy_file(ap_a, second + "/taviron.AP_A.gau");
    // Names as the simulator's era writes them: in the ANSI code page, in another case.
    const std::string named_folder = made_folder(work + "/named");
    copy_file(ap_b, named_folder + "/tavir\xC3\xB3n.gau");
    copy_file(ap_b, named_folder + "/taviron.AP_B.gau");
    char ansi_name[16] = {};
    WideCharToMultiByte(CP_ACP, 0, L"tavir\u00F3n", -1, ansi_name, sizeof ansi_name, nullptr, nullptr);
    std::vector<uint32_t> core_pixels;
    write_file(named_folder + "/core.bmp", core_bitmap(core_pixels));
    PngPixels core;
    core.width = 3, core.height = 2, core.pixels = core_pixels;

    const PngPixels small_heading = resized(heading, 96, 45);
    const std::vector<std::string> both = {"--gauges", first, "--gauges", second};
    const std::vector<PanelCase> search_cases = {
        {"the panel's folder first, then the --gauges folders in turn",
         "[Window00]\ngauge00=own, 0, 0\ngauge01=taviron.AP_A, 0, 100\ngauge02=taviron.AP_B, 400, 0\n",
         both, 0, 400 + own.width, std::max(100 + 79, own.height),
         {{own, 0, 0}, {mode, 0, 100}, {own, 400, 0}}, ""},
        {"a gauge in none of them",
         "[Window00]\ngauge00=own, 0, 0\ngauge01=Cessna.Attitude, 0, 100, 20, 10\n", both, 2,
         std::max(own.width, 20), std::max(own.height, 110), {},
         "P:3: gauge01: Cessna.Attitude is not installed: no Cessna.Attitude.gau in " + panel_folder +
             ", " + first + " or " + second + "\n"},
        {"a gauge not in the panel's folder, no --gauges given",
         "[Window00]\ngauge00=own, 0, 0\ngauge01=taviron.AP_A, 0, 100, 20, 10\n", {}, 2,
         std::max(own.width, 20), std::max(own.height, 110), {},
         "P:3: gauge01: taviron.AP_A is not installed: no taviron.AP_A.gau in " + panel_folder +
             " (--gauges DIR names a folder to look in too)\n"},
    };
    for (const PanelCase &c : search_cases) {
        std::vector<std::string> extra = c.extra;
        extra.insert(extra.end(), values.begin(), values.end());
        PanelCase with_values = c;
        with_values.extra = extra;
        check_case(tool, panel_folder, with_values);
    }

    const std::vector<std::string> dist_only = {"--gauges", dist};
    const std::vector<PanelCase> placing_cases = {
        {"a module placed twice in a window and once in a second",
         "[Window00]\ngauge00=taviron.AP_B, 0, 0\ngauge01=taviron.AP_B, 0, 90, 96\n"
         "[Window01]\ngauge00=taviron.AP_B, 0, 0\n",
         dist_only, 0, 192, 135, {{heading, 0, 0}, {small_heading, 0, 90}}, ""},
        {"one gauge at 0, 0 given a size", "[Window00]\ngauge00=taviron.AP_B, 0, 0, 400, 10\n",
         dist_only, 0, 400, 10, {{resized(heading, 400, 10), 0, 0}}, ""},
        {"one gauge at 5, 0 given a size", "[Window00]\ngauge00=taviron.AP_B, 5, 0, 400, 10\n",
         dist_only, 0, 405, 10, {{resized(heading, 400, 10), 5, 0}}, ""},
        {"one gauge at 0, 0 given its own width", "[Window00]\ngauge00=taviron.AP_B, 0, 0, 96\n",
         dist_only, 0, 96, 45, {{small_heading, 0, 0}}, ""},
        {"a side of exactly 4096", "[Window00]\ngauge00=taviron.AP_B, 0, 0, 4096, 3\n", dist_only, 0,
         4096, 3, {{resized(heading, 4096, 3), 0, 0}}, ""},
        {"a height of exactly 4096", "[Window00]\ngauge00=taviron.AP_B, 0, 0, 2, 4096\n", dist_only,
         0, 2, 4096, {{resized(heading, 2, 4096), 0, 0}}, ""},
        {"a side of 4097", "[Window00]\ngauge00=taviron.AP_B, 0, 0, 4097, 3\ngauge01=taviron.AP_B, 0, 0\n",
         dist_only, 2, 192, 90, {{heading, 0, 0}},
         "P:2: gauge00: taviron.AP_B: WIDTH and HEIGHT must be from 1 to 4096\n"},
    };
    for (PanelCase c : placing_cases) {
        c.extra.insert(c.extra.end(), values.begin(), values.end());
        check_case(tool, work, c);
    }

    const std::vector<PanelCase> file_cases = {
        {"a byte-order mark at the start", "\xEF\xBB\xBF[Window00]\ngauge00=taviron.AP_B, 1, 2\n", values,
         0, 193, 92, {{heading, 1, 2}}, ""},
        {"a module name in the ANSI code page",
         "[Window00]\ngauge00=" + std::string(ansi_name) + ", 0, 0\n", values, 0, 192, 90,
         {{heading, 0, 0}}, ""},
        {"a module name in another case, and the same module again",
         "[window00]\ngauge00=TAVIRON.ap_b, 0, 0\nGauge01=taviron.AP_B.GAU, 0, 90\n", values, 0, 192,
         180, {{heading, 0, 0}, {heading, 0, 90}}, ""},
        {"an OS/2 bitmap, with a core header", "[Window00]\nfile=core.bmp\n", values, 0, 3, 2,
         {{core, 0, 0}}, ""},
    };
    for (const PanelCase &c : file_cases)
        check_case(tool, named_folder, c);
    return check_summary("panel_placing_test");
}
