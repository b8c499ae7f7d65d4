// "gaugebench diff" as a user runs it: a module with itself is alike (exit
// 0), also one of ours with the very same file; a build with one record
// field, one mouse area and one bitmap pixel changed differs in each, named
// (exit 1); a build with one palette entry changed differs in the bitmap's
// palette, and in the picture only where pixels use the entry; -o writes
// the picture of the two builds either way, pixel for pixel as
// difference_sheet_model.h makes it from draw's pictures of each build and
// their mouse areas, also enlarged; a file that cannot be read is exit
// code 2.
// A module that breaks the format cannot be compared: its error, exit code 1.
// Usage: diff_test <gaugebench.exe> <old module> <new module> <AP_B> <broken module> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <string>

#include "check.h"
#include "difference_sheet_model.h"
#include "png_pixels.h"
#include "tool_run.h"

namespace {

SheetPixels pixels_of(const PngPixels &p) { return {p.width, p.height, p.pixels}; }

// The mouse areas of the two builds (diff_pair.cpp), in gauge pixels: the
// group over the whole gauge, and the button's area, which the new build
// narrows to the left half. The root area, the whole gauge, is not drawn.
const std::vector<SheetArea> old_areas = {{0, 0, 7, 5, true}, {0, 0, 7, 5, false}};
const std::vector<SheetArea> new_areas = {{0, 0, 7, 5, true}, {0, 0, 3, 5, false}};

const char *const changes[] = {
    "  element 1 (child 1 of the root): position: [0, 0] -> [1, 0]\n",
    "  mouse area 2: box: [0, 0, 8, 6] -> [0, 0, 4, 6]\n",
    "  mouse area 2: absolute box: x 0 to 7, y 0 to 5 -> x 0 to 3, y 0 to 5\n",
    "  bitmap 100: 1 pixel differs, the first at (7, 0)\n",
    "  picture: 1 pixel differs, the first at (7, 0)\n",
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 7) {
        fprintf(stderr, "usage: diff_test <gaugebench.exe> <old> <new> <AP_B> <broken> <scratch>\n");
        return 2;
    }
    const std::string tool = argv[1], old_build = argv[2], new_build = argv[3], heading = argv[4];
    const std::string broken = argv[5], scratch = argv[6];
    CreateDirectoryA(scratch.c_str(), nullptr);

    const std::string same_png = scratch + "/same.png";
    DeleteFileA(same_png.c_str());
    const ToolResult same = run_tool(tool, {"diff", old_build, old_build, "-o", same_png});
    check(same.exit_code == 0 && same.out == old_build + " and " + old_build + ": alike\n",
          "itself: exit code %lu: %s%s", same.exit_code, same.out.c_str(), same.err.c_str());

    const ToolResult ours = run_tool(tool, {"diff", heading, heading, "0x6A=1", "0x6B=45"});
    check(ours.exit_code == 0 && holds(ours.out, ": alike\n"), "AP_B itself: exit code %lu: %s%s", ours.exit_code,
          ours.out.c_str(), ours.err.c_str());

    const std::string changed_png = scratch + "/changed.png";
    DeleteFileA(changed_png.c_str());
    const ToolResult changed = run_tool(tool, {"diff", old_build, new_build, "-o", changed_png, "--scale", "4"});
    check(changed.exit_code == 1, "changed: exit code %lu: %s", changed.exit_code, changed.err.c_str());
    for (const char *line : changes)
        check(holds(changed.out, line), "changed: lacks \"%s\" in\n%s", line, changed.out.c_str());
    const std::string count = old_build + " and " + new_build + ": " + std::to_string(std::size(changes)) +
                              " differences\n";
    check(changed.out.rfind(count, 0) == 0, "changed: expected to start with %s, saw\n%s", count.c_str(),
          changed.out.c_str());
    // The pictures' pixels, against each build's picture as draw makes it
    // and the areas each build has: the same build twice shows every area
    // in blue, the two builds the narrowed area in both its places.
    const std::string old_png = scratch + "/old.png", new_png = scratch + "/new.png";
    const std::vector<ToolResult> drawn =
        run_tools_together(tool, {{"draw", old_build, "-o", old_png}, {"draw", new_build, "-o", new_png}}, 2);
    PngPixels old_picture, new_picture, same_shown, changed_shown;
    std::string why;
    if (check(drawn[0].exit_code == 0 && drawn[1].exit_code == 0, "draw of the builds: %s%s",
              drawn[0].err.c_str(), drawn[1].err.c_str()) &&
        check(read_png(old_png, old_picture, why) && read_png(new_png, new_picture, why) &&
                  read_png(same_png, same_shown, why) && read_png(changed_png, changed_shown, why),
              "the pictures cannot be read: %s", why.c_str())) {
        const struct {
            const char *what;
            const PngPixels &shown;
            SheetPixels expected;
        } sheets[] = {
            {"itself", same_shown,
             expected_sheet(pixels_of(old_picture), old_areas, pixels_of(old_picture), old_areas, 1)},
            {"changed", changed_shown,
             expected_sheet(pixels_of(old_picture), old_areas, pixels_of(new_picture), new_areas, 4)},
        };
        for (const auto &sheet : sheets) {
            const std::string fault = sheet_fault(sheet.expected, pixels_of(sheet.shown));
            check(fault.empty(), "%s: the difference picture: %s", sheet.what, fault.c_str());
        }
    }

    // The palette builds lie beside the old one.
    const std::string folder = old_build.substr(0, old_build.find_last_of("/\\") + 1);
    const struct {
        const char *build;
        const char *lines;
    } palettes[] = {
        {"diff.palette_used.gau", ": 2 differences\n  bitmap 100: palette entry 1: #FFFFFF -> #EE3412, used by 24 pixels\n"
                                  "  picture: 24 pixels differ, the first at (4, 0)\n"},
        {"diff.palette_unused.gau", ": 1 difference\n  bitmap 100: palette entry 2: #808080 -> #102030, used by no pixel\n"},
    };
    for (const auto &p : palettes) {
        const std::string build = folder + p.build;
        const ToolResult r = run_tool(tool, {"diff", old_build, build});
        const std::string expected = old_build + " and " + build + p.lines;
        check(r.exit_code == 1 && r.out == expected, "%s: exit code %lu, expected\n%ssaw\n%s%s", p.build,
              r.exit_code, expected.c_str(), r.out.c_str(), r.err.c_str());
    }

    const ToolResult b = run_tool(tool, {"diff", old_build, broken});
    check(b.exit_code == 1 && b.err.rfind(broken + ": element 1 (child 1 of the root): children points outside the module", 0) == 0,
          "broken: exit code %lu: %s%s", b.exit_code, b.out.c_str(), b.err.c_str());

    const struct {
        std::vector<std::string> args;
        const char *message;
    } unreadable[] = {
        {{"diff", old_build, scratch + "/none.gau"}, "none.gau: cannot read the file: there is no such file"},
        {{"diff", old_build}, "gaugebench diff: two modules to compare"},
        {{"diff", old_build, new_build, "0x6A"}, "gaugebench diff:"},
        {{"diff", old_build, new_build, "--scale", "17"}, "--scale takes a whole number from 1 to 16"},
    };
    for (const auto &u : unreadable) {
        const ToolResult r = run_tool(tool, u.args);
        check(r.exit_code == 2 && holds(r.err, u.message), "%s: exit code %lu: %s", u.message, r.exit_code,
              r.err.c_str());
    }
    return check_summary("diff_test");
}
