// The corners of loading a module and starting the child that loads it: a
// DLL entry function outside the module's code is refused before the loader
// runs it; the system's load-error text names no "%1"; an argument with a
// space and a trailing backslash reaches the child as it was given.
// Usage: load_corners_test <gaugebench.exe> <faulty modules dir> <sound module> <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

bool read_file(const std::string &path, std::string &bytes) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;)
        bytes.append(chunk, n);
    fclose(f);
    return true;
}

bool write_file(const std::string &path, const std::string &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

void check_entry_outside_code(const std::string &tool, const std::string &dir) {
    const std::string path = dir + "/fault.entry_in_data.gau";
    for (const char *command : {"check", "draw"}) {
        std::vector<std::string> args = {command, path};
        if (command[0] == 'd')
            args.insert(args.end(), {"-o", dir + "/entry_in_data.png"});
        const ToolResult r = run_tool(tool, args);
        const std::string &said = command[0] == 'c' ? r.out : r.err;
        check(r.exit_code == 1 && holds(said, path + ": the DLL entry function at 0x") &&
                  holds(said, " lies outside the module's code"),
              "entry in data, %s: exit %lu:\n%s%s", command, r.exit_code, r.out.c_str(),
              r.err.c_str());
    }
}

// A module file for another machine (x86-64): the loader refuses it with
// error 193, whose text names the file as an insert.
void check_load_error_text(const std::string &tool, const std::string &sound,
                           const std::string &scratch) {
    std::string bytes;
    if (!check(read_file(sound, bytes) && bytes.size() > 0x40, "cannot read %s", sound.c_str()))
        return;
    const size_t pe = static_cast<unsigned char>(bytes[0x3C]) |
                      static_cast<unsigned char>(bytes[0x3D]) << 8;
    if (!check(pe + 6 < bytes.size(), "%s: no PE header", sound.c_str()))
        return;
    bytes[pe + 4] = 0x64;
    bytes[pe + 5] = static_cast<char>(0x86);
    const std::string path = scratch + "/other_machine.gau";
    if (!check(write_file(path, bytes), "cannot write %s", path.c_str()))
        return;
    const ToolResult r = run_tool(tool, {"check", path});
    check(r.exit_code == 1 && holds(r.out, path + ": cannot load the module: Windows error 193 (") &&
              holds(r.out, "the file") && !holds(r.out, "%1"),
          "other machine: exit %lu:\n%s%s", r.exit_code, r.out.c_str(), r.err.c_str());
}

// "g dir\" holds a space and ends in a backslash: quoted for the child's
// command line, the backslash must not escape the closing quote.
void check_child_arguments(const std::string &tool, const std::string &sound,
                           const std::string &scratch) {
    const std::string folder = scratch + "\\g dir\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const ToolResult checked = run_tool(tool, {"check", folder, sound});
    check(checked.exit_code == 2 && holds(checked.err, folder + ": no .gau file in the folder or its subfolders") &&
              holds(checked.out, sound + ": ok\n"),
          "check of \"%s\": exit %lu:\n%s%s", folder.c_str(), checked.exit_code, checked.out.c_str(),
          checked.err.c_str());
    const ToolResult drawn = run_tool(tool, {"draw", folder, "-o", scratch + "/g.png"});
    check(drawn.exit_code == 2 && holds(drawn.err, folder + ": cannot read the file: it is a folder"),
          "draw of \"%s\": exit %lu:\n%s%s", folder.c_str(), drawn.exit_code, drawn.out.c_str(),
          drawn.err.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: load_corners_test <gaugebench.exe> <faulty modules dir> "
                        "<sound module> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], dir = argv[2], sound = argv[3], scratch = argv[4];
    CreateDirectoryA(scratch.c_str(), nullptr);
    check_entry_outside_code(tool, dir);
    check_load_error_text(tool, sound, scratch);
    check_child_arguments(tool, sound, scratch);
    return check_summary("load_corners_test");
}
