// The paths a user gives are full paths before any module runs: taken
// against the folder the tool started in, with "." and "..", either slash,
// and a path from the root of the drive; the files written land where the
// paths say, whichever command writes them (draw -o, a script's draw).
// Usage: start_folder_test <gaugebench.exe> <sound module> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

bool file_exists(const std::string &path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void write_text(const std::string &path, const std::string &text) {
    FILE *f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: start_folder_test <gaugebench.exe> <sound module> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], sound = argv[2];
    CreateDirectoryA(argv[3], nullptr);
    char full[MAX_PATH];
    GetFullPathNameA(argv[3], MAX_PATH, full, nullptr);
    const std::string scratch = full;
    // The tool starts in the scratch folder, the module in a folder below it.
    SetCurrentDirectoryA(scratch.c_str());
    CreateDirectoryA("gauges", nullptr);
    CreateDirectoryA("pictures", nullptr);
    CopyFileA(sound.c_str(), "gauges\\taviron.AP_B.gau", FALSE);
    // The scratch folder from the root of its drive: "\work\...\scratch".
    const std::string from_root = scratch.size() > 2 && scratch[1] == ':' ? scratch.substr(2) : scratch;

    struct Case {
        std::vector<std::string> args;
        const char *written;  // the file it must write, under the scratch folder; "" for none
        const char *said;     // on its standard output
    };
    // A script's draw names its file from the script's folder.
    write_text("pictures/step.gbs", "draw by_script.png\n");
    const std::vector<Case> cases = {
        {{"check", "./gauges/taviron.AP_B.gau"}, "", "./gauges/taviron.AP_B.gau: ok\n"},
        {{"check", "gauges\\..\\gauges\\taviron.AP_B.gau"}, "", "gauges\\..\\gauges\\taviron.AP_B.gau: ok\n"},
        {{"draw", "gauges/taviron.AP_B.gau", "-o", "pictures/../relative.png"}, "relative.png",
         "pictures/../relative.png: "},
        {{"draw", "gauges/taviron.AP_B.gau", "-o", from_root + "\\pictures\\from_root.png"},
         "pictures\\from_root.png", "from_root.png: "},
        {{"run", "gauges/taviron.AP_B.gau", "pictures/step.gbs"}, "pictures\\by_script.png", "0 passed, 0 failed"},
        {{"run", "gauges/taviron.AP_B.gau", "pictures/step.gbs", "--junit", "gauges/../report.xml"}, "report.xml",
         "0 passed, 0 failed"},
    };
    std::vector<std::vector<std::string>> args;
    for (const Case &c : cases) {
        if (*c.written)
            DeleteFileA(c.written);
        args.push_back(c.args);
    }
    const std::vector<ToolResult> results = run_tools_together(tool, args, 4);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case &c = cases[k];
        const ToolResult &r = results[k];
        const std::string written = scratch + "\\" + c.written;
        check(r.exit_code == 0 && holds(r.out, c.said) && (!*c.written || file_exists(written)),
              "%s %s: exit %lu, %s %s; saw:\n%s%s", c.args[0].c_str(), c.args.back().c_str(), r.exit_code,
              *c.written && !file_exists(written) ? "no file" : "file", written.c_str(), r.out.c_str(),
              r.err.c_str());
    }
    return check_summary("start_folder_test");
}
