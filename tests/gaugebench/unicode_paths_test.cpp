// gaugebench where users keep their files: the module, a script and a
// simulation table under folders named in Japanese, in Cyrillic and with
// accents, for check (text and JSON), click, draw and run. Each command's
// output there is, byte for byte, its output for the same files in a folder
// of plain ASCII, with the folder's path in UTF-8 where the other has its
// own; the pictures it writes there are the same bytes. A file that is
// missing there is named the same way.
// Usage: unicode_paths_test <gaugebench.exe> <module path> <work dir>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "check.h"
#include "json_syntax.h"
#include "tool_run.h"

namespace {

const char *const folders[] = {"パネル", "Кабина", "Cockpit_é", "パネル/Кабина/Cockpit_é"};

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool write_text(const std::string &path, const std::string &text) {
    HANDLE file = CreateFileW(utf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) &&
                    written == text.size();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return check(ok, "cannot write %s", path.c_str());
}

std::string read_bytes(const std::string &path) {
    HANDLE file = CreateFileW(utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes;
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

// The folder with a copy of the module, a script that draws into it, fails
// one expect and clicks an event its table does not know, and that table.
bool prepare(const std::string &dir, const std::string &module) {
    std::string made;
    for (size_t at = 0; at != std::string::npos;) {
        at = dir.find('/', at + 1);
        made = dir.substr(0, at);
        CreateDirectoryW(utf16(made).c_str(), nullptr);
    }
    if (!check(CopyFileW(utf16(module).c_str(), utf16(dir + "/taviron.AP_B.gau").c_str(), FALSE),
               "cannot copy the module into %s: error %lu", dir.c_str(), GetLastError()))
        return false;
    DeleteFileW(utf16(dir + "/frame.png").c_str());
    DeleteFileW(utf16(dir + "/step.png").c_str());
    return write_text(dir + "/table.sim", "0x10106 toggle 0x6A\n") &&
           write_text(dir + "/session.gbs", "click 20 10\n"
                                            "expect lamp 0x6A on\n"
                                            "click 105 33\n"
                                            "expect text 0x6B \"001\"\n"
                                            "draw " + dir + "/step.png --scale 2\n");
}

struct Outputs {
    std::vector<ToolResult> runs;
    std::string frame, step;  // the pictures draw and the script's draw wrote
};

const std::vector<std::vector<std::string>> commands = {
    {"check", "DIR/taviron.AP_B.gau"},
    {"check", "--json", "DIR/taviron.AP_B.gau"},
    {"click", "DIR/taviron.AP_B.gau", "20", "10"},
    {"click", "DIR/taviron.AP_B.gau", "105", "33", "--json"},
    {"draw", "DIR/taviron.AP_B.gau", "0x6A=1", "0x6B=45", "-o", "DIR/frame.png"},
    {"run", "DIR/taviron.AP_B.gau", "DIR/session.gbs", "--simulation", "DIR/table.sim"},
    {"check", "DIR/missing.gau"},
};
const unsigned long exit_codes[] = {0, 0, 0, 0, 0, 1, 2};

Outputs run_all(const std::string &tool, const std::string &dir) {
    Outputs outputs;
    for (const std::vector<std::string> &command : commands) {
        std::vector<std::string> args;
        for (const std::string &arg : command)
            args.push_back(replaced(arg, "DIR", dir));
        outputs.runs.push_back(run_tool(tool, args));
    }
    outputs.frame = read_bytes(dir + "/frame.png");
    outputs.step = read_bytes(dir + "/step.png");
    return outputs;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: unicode_paths_test <gaugebench.exe> <module path> <work dir>\n");
        return 2;
    }
    const std::string tool = argv[1], module = argv[2], work = argv[3];
    const std::string plain = work + "/plain";
    if (!prepare(plain, module))
        return check_summary("unicode_paths_test");
    const Outputs expected = run_all(tool, plain);
    // The plain folder's outputs are what the commands say at all.
    check(expected.runs[0].out.rfind(plain + "/taviron.AP_B.gau: ok\n", 0) == 0,
          "check in %s: \"%.80s\"", plain.c_str(), expected.runs[0].out.c_str());
    check(expected.runs[5].out.find(plain + "/session.gbs:4: expected text \"001\"") !=
                  std::string::npos &&
              expected.runs[5].out.find("not in the simulation table " + plain + "/table.sim") !=
                  std::string::npos,
          "run in %s: \"%s\"", plain.c_str(), expected.runs[5].out.c_str());
    check(expected.runs[6].err == plain + "/missing.gau: cannot read the file: there is no such file [file-unreadable]\n",
          "missing file in %s: \"%s\"", plain.c_str(), expected.runs[6].err.c_str());
    for (size_t json : {size_t{1}, size_t{3}})
        check(is_one_json_document(expected.runs[json].out) &&
                  expected.runs[json].out.find("\"" + plain + "/taviron.AP_B.gau\"") != std::string::npos,
              "%s --json: \"%.120s\"", commands[json][0].c_str(), expected.runs[json].out.c_str());
    check(expected.frame.size() > 8 && expected.step.size() > 8, "no pictures drawn in %s", plain.c_str());

    for (const char *folder : folders) {
        const std::string dir = work + "/" + folder;
        if (!prepare(dir, module))
            continue;
        const Outputs seen = run_all(tool, dir);
        for (size_t json : {size_t{1}, size_t{3}})
            check(is_one_json_document(seen.runs[json].out), "%s --json in %s: not one JSON document",
                  commands[json][0].c_str(), folder);
        for (size_t i = 0; i < commands.size(); ++i) {
            const ToolResult &r = seen.runs[i];
            const std::string out = replaced(expected.runs[i].out, plain, dir);
            const std::string err = replaced(expected.runs[i].err, plain, dir);
            check(r.exit_code == exit_codes[i] && r.out == out && r.err == err,
                  "%s %s in %s: exit code %lu (expected %lu)\n  stdout \"%.300s\"\n  expected "
                  "\"%.300s\"\n  stderr \"%s\"\n  expected \"%s\"",
                  commands[i][0].c_str(), commands[i][1].c_str(), folder, r.exit_code, exit_codes[i],
                  r.out.c_str(), out.c_str(), r.err.c_str(), err.c_str());
        }
        check(seen.frame == expected.frame, "draw in %s: the picture differs (%u bytes, expected %u)",
              folder, unsigned(seen.frame.size()), unsigned(expected.frame.size()));
        check(seen.step == expected.step, "the script's draw in %s: the picture differs (%u bytes, "
              "expected %u)", folder, unsigned(seen.step.size()), unsigned(expected.step.size()));
    }
    return check_summary("unicode_paths_test");
}
