// The README's pictures in docs/ are what gaugebench draw makes today: each
// line of docs/pictures.txt is drawn afresh and compared, pixel by pixel after
// decoding both files, with the committed picture.
//
// Usage: docs_pictures_test <gaugebench.exe> <modules dir> <docs dir> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "png_pixels.h"
#include "tool_run.h"

namespace {

// Draws each picture named in a list again and compares it with the picture kept under the same
// name. read_picture_list turns the list into PictureLine records, and check_picture takes one
// record through a run of the tool, the decoding of both files and the comparison. New files go to
// the scratch folder; the kept ones are only read. A failed step ends the work on that picture,
// and main goes on with the next.
struct PictureLine {
    // Counted from 1 with blank and comment lines included, so a message points at the right line
    // of the list.
    int line = 0;
    std::string picture, module;
    std::vector<std::string> values;
};

// Words are split at white space: the first is the picture, the second the module, the rest are
// values. Names with spaces therefore cannot be listed.
std::vector<PictureLine> read_picture_list(const std::string &path) {
    std::vector<PictureLine> lines;
    FILE *file = fopen(path.c_str(), "r");
    if (!check(file != nullptr, "cannot read %s", path.c_str()))
        return lines;
    char text[1024];
    for (int number = 1; fgets(text, sizeof text, file); ++number) {
        std::istringstream words(text);
        PictureLine line;
        line.line = number;
        // On a blank line the read fails first, so picture[0] is looked at only when there is a
        // word.
        if (!(words >> line.picture) || line.picture[0] == '#')
            continue;
        words >> line.module;
        for (std::string value; words >> value;)
            line.values.push_back(value);
        lines.push_back(line);
    }
    fclose(file);
    return lines;
}

void check_picture(const PictureLine &line, const std::string &program, const std::string &modules,
                   const std::string &docs, const std::string &scratch) {
    const std::string fresh = scratch + "\\fresh_" + line.picture;
    // Without this a file left by an earlier run could be compared in place of one that draw did
    // not write.
    DeleteFileA(fresh.c_str());
    std::vector<std::string> args = {"draw", modules + "\\" + line.module};
    // Passed on as they are written, so a list line can also carry options of draw.
    args.insert(args.end(), line.values.begin(), line.values.end());
    args.insert(args.end(), {"-o", fresh});
    const ToolResult run = run_tool(program, args);
    if (!check(run.exit_code == 0, "line %d (%s): draw exits %lu: %s", line.line,
               line.picture.c_str(), run.exit_code, run.err.c_str()))
        return;
    PngPixels committed, drawn;
    std::string why;
    if (!check(read_png(docs + "\\" + line.picture, committed, why), "line %d: %s", line.line,
               why.c_str()) ||
        !check(read_png(fresh, drawn, why), "line %d: %s", line.line, why.c_str()))
        return;
    // The loop below uses one index for both pictures, which is valid only when their sizes agree.
    if (!check(committed.width == drawn.width && committed.height == drawn.height,
               "%s is %d x %d, draw now makes %d x %d (run docs/make_pictures.sh)",
               line.picture.c_str(), committed.width, committed.height, drawn.width, drawn.height))
        return;
    int differ = 0;
    for (size_t i = 0; i < drawn.pixels.size(); ++i)
        differ += committed.pixels[i] != drawn.pixels[i];
    check(differ == 0, "%s: %d pixels differ from what draw now makes (run docs/make_pictures.sh)",
          line.picture.c_str(), differ);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s <gaugebench.exe> <modules dir> <docs dir> <scratch dir>\n",
                argv[0]);
        return 2;
    }
    CreateDirectoryA(argv[4], nullptr);
    const std::vector<PictureLine> lines = read_picture_list(std::string(argv[3]) + "\\pictures.txt");
    // With an empty list the loop would check nothing and the test would pass.
    check(!lines.empty(), "docs/pictures.txt names no picture");
    for (const PictureLine &line : lines)
        check_picture(line, argv[1], argv[2], argv[3], argv[4]);
    return check_summary("docs_pictures_test");
}
