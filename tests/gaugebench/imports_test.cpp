// A module's imports bound before it loads, as Windows binds them: a DLL that
// is not installed and a function or ordinal its DLL does not export are
// named, each with its rule, though wine would load such a module; imports
// that bind (forwarded, by ordinal, from DLLs not loaded yet) leave a sound
// module sound. Copies of the sound module with its one import renamed show
// the same of a module as our build lays it out. A forwarded export is
// followed to the DLL it names.
// Usage: imports_test <gaugebench.exe> <faulty modules dir> <sound module> <scratch dir>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

constexpr char refused[] = ": Windows refuses to load the module";

struct ImportCase {
    const char *file;  // FAULTS/ or SCRATCH/ and the file
    std::string said;  // the line after "PATH: "
};

const ImportCase cases[] = {
    {"FAULTS/fault.imports_bound.gau", "ok"},
    {"FAULTS/fault.imports_missing_name.gau",
     std::string("imports GetTickCount128 from KERNEL32.dll, which does not export it") + refused +
         " (error 127) [import-missing]"},
    {"FAULTS/fault.imports_missing_ordinal.gau",
     std::string("imports ordinal 4000 from KERNEL32.dll, which does not export it") + refused +
         " (error 127) [import-missing]"},
    {"FAULTS/fault.imports_missing_dll.gau",
     std::string("needs nosuch.dll, which is not installed") + refused + " (error 126) [dll-missing]"},
    // Through forwards.dll, which the system's search finds in the current
    // folder: its exports forward to what no system has.
    {"FAULTS/fault.imports_forwarded_no_dll.gau",
     std::string("imports ToNoDll from forwards.dll, which forwards it to nosuch.Thing, but nosuch.dll is "
                 "not installed") + refused + " (error 126) [dll-missing]"},
    {"FAULTS/fault.imports_forwarded_no_name.gau",
     std::string("imports ToNoName from forwards.dll, which forwards it to KERNEL32.GetTickCount128, but "
                 "KERNEL32.dll does not export GetTickCount128") + refused + " (error 127) [import-missing]"},
    {"SCRATCH/wsprintfZ.gau",
     std::string("imports wsprintfZ from USER32.dll, which does not export it") + refused +
         " (error 127) [import-missing]"},
    {"SCRATCH/userxx.gau",
     std::string("needs USERXX.dll, which is not installed") + refused + " (error 126) [dll-missing]"},
};

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The sound module with `from` (a name in its import directory) renamed.
bool write_renamed(const std::string &sound, const std::string &from, const std::string &to,
                   const std::string &path) {
    std::ifstream in(sound, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = from + '\0';
    if (!check(bytes.find(name) != std::string::npos, "%s: no import name %s", sound.c_str(), from.c_str()))
        return false;
    std::ofstream(path, std::ios::binary) << replaced(bytes, name, to + '\0');
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: imports_test <gaugebench.exe> <faulty modules dir> <sound module> <scratch dir>\n");
        return 2;
    }
    const std::string tool = argv[1], faults = argv[2], sound = argv[3], scratch = argv[4];
    CreateDirectoryA(scratch.c_str(), nullptr);
    write_renamed(sound, "wsprintfA", "wsprintfZ", scratch + "/wsprintfZ.gau");
    write_renamed(sound, "USER32.dll", "USERXX.dll", scratch + "/userxx.gau");
    auto path_of = [&](const ImportCase &c) {
        return replaced(replaced(c.file, "FAULTS", faults), "SCRATCH", scratch);
    };

    // One check of them all, in the fixtures' folder, the sound module last:
    // each line names its file, and a refused module does not stop the next.
    check(SetCurrentDirectoryA(faults.c_str()), "cannot go to %s", faults.c_str());
    std::vector<std::string> args = {"check"};
    for (const ImportCase &c : cases)
        args.push_back(path_of(c));
    args.push_back(sound);
    const ToolResult all = run_tool(tool, args);
    check(all.exit_code == 1, "check: exit code %lu", all.exit_code);
    for (const ImportCase &c : cases) {
        const std::string head = path_of(c) + ": ";
        int lines = 0;
        std::string said;
        for (const std::string &line : lines_of(all.out))
            if (line.rfind(head, 0) == 0 && line.find(": warning: ") == std::string::npos) {
                said = line.substr(head.size());
                ++lines;
            }
        check(lines == 1 && said == c.said, "%s: %d lines, the last \"%s\", expected \"%s\"", c.file, lines,
              said.c_str(), c.said.c_str());
    }
    check(holds(all.out, sound + ": ok\n"), "the sound module after the refused ones:\n%s", all.out.c_str());

    // Run from another folder, forwards.dll is found nowhere Windows looks,
    // though it lies beside the module; there, a BADDLL.dll that is no DLL
    // is found and cannot be loaded.
    check(SetCurrentDirectoryA(scratch.c_str()), "cannot go to %s", scratch.c_str());
    const std::string forwarding = faults + "/fault.imports_forwarded_no_dll.gau";
    const std::string bad = scratch + "/baddll.gau";
    write_renamed(sound, "USER32.dll", "BADDLL.dll", bad);
    std::ofstream(scratch + "/BADDLL.dll", std::ios::binary) << "not a DLL, only text\n";
    const ToolResult elsewhere = run_tool(tool, {"check", forwarding, bad});
    check(elsewhere.exit_code == 1 &&
              holds(elsewhere.out, forwarding + ": needs forwards.dll, which is not installed (one lies beside "
                                   "the module, where Windows does not look for it)" + refused +
                                   " (error 126) [dll-missing]\n") &&
              holds(elsewhere.out, bad + ": needs BADDLL.dll, which cannot be loaded" + refused +
                                   " (error 193) [dll-missing]\n"),
          "from another folder: exit code %lu:\n%s", elsewhere.exit_code, elsewhere.out.c_str());

    // Every command loads through the same bench: draw says it on stderr.
    const ImportCase &dll = cases[3];
    const ToolResult drawn = run_tool(tool, {"draw", path_of(dll), "-o", scratch + "/missing_dll.png"});
    check(drawn.exit_code == 1 && drawn.err == path_of(dll) + ": " + dll.said + "\n" &&
              GetFileAttributesA((scratch + "/missing_dll.png").c_str()) == INVALID_FILE_ATTRIBUTES,
          "draw: exit code %lu, stderr: %s", drawn.exit_code, drawn.err.c_str());
    return check_summary("imports_test");
}
