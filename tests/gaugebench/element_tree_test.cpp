// gaugebench on a module whose elements have children of their own
// (bench.nested_elements: the root holds lamp 1 and readout 2, lamp 1 holds
// lamp 3, lamp 3 holds readout 4). check must show every element under its
// parent, in the text and with "parent" in the JSON; draw must show the
// inner lamp's picture when its variable is 1, drawn over its parent's; a run
// script must see the inner lamp and readout.
// Usage: element_tree_test <gaugebench.exe> <module path> <script> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <iterator>
#include <string>
#include <vector>

#include "check.h"
#include "json_syntax.h"
#include "png_pixels.h"
#include "tool_run.h"

namespace {

// The elements section of the text report, line by line: each element under
// its parent and two spaces further in, its detail lines two more. A line
// ending in "0x" is followed by a callback address; it is matched up to there,
// and `tail` must end it.
struct ExpectedLine {
    const char *head;
    const char *tail;
};

constexpr ExpectedLine element_lines[] = {
    {"    0 static image at (0, 0), picture 100, image flags 0x0, special flags 0x0", ""},
    {"      1 lamp at (1, 1), picture 100, image flags 0x0, special flags 0x0", ""},
    {"        variable 0x10 (16), picture_count 1, callback 0x", ": index -1 for 0, 0 for 1"},
    {"        3 lamp at (0, 0), picture 200, image flags 0x0, special flags 0x0", ""},
    {"          variable 0x12 (18), picture_count 1, callback 0x", ": index -1 for 0, 0 for 1"},
    {"          4 readout at (4, 0), picture -1, image flags 0x6, special flags 0x0", ""},
    {"            variables 0x13 (19), 0x0 (0), 0x0 (0)", ""},
    {"            rectangle x 4 to 7, y 0 to 1 (4 x 2), char_count 5", ""},
    {"            colours fore 0x00DFDF3F, back 0x00000000, highlight 0x005C5C5C", ""},
    {"            font \"Courier New\", weight 400, charset 1, text flags 0x25", ""},
    {"            callback 0x", ": text \"00000\" for 0"},
    {"      2 readout at (0, 2), picture -1, image flags 0x6, special flags 0x0", ""},
    {"        variables 0x11 (17), 0x0 (0), 0x0 (0)", ""},
    {"        rectangle x 0 to 7, y 2 to 5 (8 x 4), char_count 3", ""},
    {"        colours fore 0x00DFDF3F, back 0x00000000, highlight 0x005C5C5C", ""},
    {"        font \"Courier New\", weight 400, charset 1, text flags 0x25", ""},
    {"        callback 0x", ": text \"000\" for 0"},
};

bool line_matches(const std::string &line, const ExpectedLine &e) {
    const std::string head = e.head, tail = e.tail;
    if (tail.empty())
        return line == head;
    return line.size() >= head.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

void check_text(const std::string &tool, const std::string &path) {
    const ToolResult run = run_tool(tool, {"check", path});
    check(run.exit_code == 0, "check: exit code %lu, stderr: %s", run.exit_code, run.err.c_str());
    const std::vector<std::string> lines = lines_of(run.out);
    size_t at = 0;
    while (at < lines.size() && lines[at] != "  elements:")
        ++at;
    if (!check(at < lines.size(), "check: no elements section in:\n%s", run.out.c_str()))
        return;
    ++at;
    for (size_t i = 0; i < std::size(element_lines); ++i, ++at) {
        const std::string seen = at < lines.size() ? lines[at] : "(the end of the report)";
        check(line_matches(seen, element_lines[i]), "check: element line %u is \"%s\", expected \"%s...%s\"",
              unsigned(i), seen.c_str(), element_lines[i].head, element_lines[i].tail);
    }
    check(at < lines.size() && lines[at].rfind("  mouse areas", 0) == 0,
          "check: after the elements comes \"%s\", not the mouse areas",
          at < lines.size() ? lines[at].c_str() : "(the end)");
    check(holds(run.out, "\n    200: 2 x 2, 1 bits per pixel\n"),
          "check: the inner lamp's picture is not among the bitmap resources");
}

// The elements in the order of their numbers, each with its parent's number.
constexpr const char *json_elements[] = {
    "{\"index\": 0, \"parent\": null, \"kind\": \"static image\", \"position\": [0, 0], \"picture\": 100,",
    "{\"index\": 1, \"parent\": 0, \"kind\": \"lamp\", \"position\": [1, 1], \"picture\": 100,",
    "{\"index\": 2, \"parent\": 0, \"kind\": \"readout\", \"position\": [0, 2], \"picture\": -1,",
    "{\"index\": 3, \"parent\": 1, \"kind\": \"lamp\", \"position\": [0, 0], \"picture\": 200,",
    "{\"index\": 4, \"parent\": 3, \"kind\": \"readout\", \"position\": [4, 0], \"picture\": -1,",
};

void check_json(const std::string &tool, const std::string &path) {
    const ToolResult run = run_tool(tool, {"check", "--json", path});
    check(run.exit_code == 0, "check --json: exit code %lu, stderr: %s", run.exit_code, run.err.c_str());
    check(is_one_json_document(run.out), "check --json: not one JSON document: %.300s", run.out.c_str());
    size_t from = run.out.find("\"elements\": [");
    for (const char *element : json_elements) {
        const size_t found = from == std::string::npos ? from : run.out.find(element, from);
        check(found != std::string::npos, "check --json: %s not found after the elements before it",
              element);
        from = found;
    }
    // The last element's object runs up to the end of the list.
    const size_t inner = run.out.find(json_elements[4]);
    const size_t areas = run.out.find("], \"mouse_areas\"", inner == std::string::npos ? 0 : inner);
    const std::string object = inner != std::string::npos && areas != std::string::npos
                                   ? run.out.substr(inner, areas - inner)
                                   : "";
    check(holds(object, "\"variables\": [19, 0, 0], \"rectangle\": [4, 0, 4, 2]") &&
              holds(object, "\"char_count\": 5") && holds(object, "\"text_for_0\": \"00000\"}"),
          "check --json: the inner readout is \"%s\"", object.c_str());
}

// The inner lamp's picture: 2 x 2 red pixels at the gauge's top-left corner.
constexpr int lamp_size = 2;
constexpr uint32_t red = 0xFF0000;

bool draw(const std::string &tool, const std::string &path, const std::string &scratch,
          const std::vector<std::string> &values, PngPixels &picture) {
    const std::string out = scratch + "\\element_tree.png";
    DeleteFileA(out.c_str());
    std::vector<std::string> args = {"draw", path};
    args.insert(args.end(), values.begin(), values.end());
    args.insert(args.end(), {"-o", out});
    const ToolResult run = run_tool(tool, args);
    std::string why;
    return check(run.exit_code == 0, "draw: exit code %lu, stderr: %s", run.exit_code, run.err.c_str()) &&
           check(read_png(out, picture, why), "draw: %s", why.c_str()) &&
           check(picture.width == 8 && picture.height == 6, "draw: a %d x %d picture", picture.width,
                 picture.height);
}

int lamp_pixels_red(const PngPixels &picture) {
    int count = 0;
    for (int y = 0; y < lamp_size; ++y)
        for (int x = 0; x < lamp_size; ++x)
            count += picture.at(x, y) == red;
    return count;
}

void check_draw(const std::string &tool, const std::string &path, const std::string &scratch) {
    PngPixels off, on, both;
    if (!draw(tool, path, scratch, {"0x12=0"}, off) || !draw(tool, path, scratch, {"0x12=1"}, on) ||
        !draw(tool, path, scratch, {"0x10=1", "0x12=1"}, both))
        return;
    check(lamp_pixels_red(off) == 0, "draw 0x12=0: %d of the inner lamp's pixels are red",
          lamp_pixels_red(off));
    check(lamp_pixels_red(on) == lamp_size * lamp_size,
          "draw 0x12=1: %d of the inner lamp's 4 pixels are red", lamp_pixels_red(on));
    int changed_elsewhere = 0;
    for (int y = 0; y < on.height; ++y)
        for (int x = 0; x < on.width; ++x)
            if ((x >= lamp_size || y >= lamp_size) && on.at(x, y) != off.at(x, y))
                ++changed_elsewhere;
    check(changed_elsewhere == 0, "draw 0x12=1: %d pixels outside the inner lamp changed",
          changed_elsewhere);
    // The outer lamp's picture covers (1, 1); its child is drawn after it.
    check(lamp_pixels_red(both) == lamp_size * lamp_size,
          "draw 0x10=1 0x12=1: %d of the inner lamp's 4 pixels are red over its parent's picture",
          lamp_pixels_red(both));
}

void check_run(const std::string &tool, const std::string &path, const std::string &script) {
    const ToolResult run = run_tool(tool, {"run", path, script});
    check(run.exit_code == 0 && holds(run.out, "3 passed, 0 failed\n"),
          "run: exit code %lu, output: %s", run.exit_code, run.out.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: element_tree_test <gaugebench.exe> <module path> <script> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], path = argv[2], script = argv[3], scratch = argv[4];
    CreateDirectoryA(scratch.c_str(), nullptr);
    check_text(tool, path);
    check_json(tool, path);
    check_draw(tool, path, scratch);
    check_run(tool, path, script);
    return check_summary("element_tree_test");
}
