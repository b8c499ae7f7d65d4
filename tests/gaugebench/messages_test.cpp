// One wording per failure and one exit code, in every command: a missing
// file, a folder, a file that is no Windows module, a panel file, script or
// table that cannot be read, an output that cannot be written (with the
// system's own words for why) or whose name Windows keeps for a device, each
// naming the path as it was given, exit code 2; a Windows module that breaks the gauge format, exit code 1. Each
// case gives exactly the expected standard output and standard error.
// Usage: messages_test <gaugebench.exe> <module path> <broken module path> <work dir>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

struct MessageCase {
    std::vector<std::string> args;  // with the names below in place of paths
    unsigned long exit_code;
    std::string out, err;           // exactly, with the same names
};

// The system's own words for an error, as the tool gives them: without the
// closing stop and line end.
std::string system_words(DWORD error) {
    wchar_t words[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   words, 512, nullptr);
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, words, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::string said = utf8;
    while (!said.empty() && strchr("\r\n. ", said.back()))
        said.pop_back();
    return said;
}

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool write_text(const std::string &path, const std::string &text) {
    FILE *file = fopen(path.c_str(), "wb");
    const bool ok = file && fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file)
        fclose(file);
    return check(ok, "cannot write %s", path.c_str());
}

// The paths the cases name by words: MISSING, FOLDER, TEXT, MODULE, BROKEN,
// TABLES (the folder of the program's own tables) and WORK.
struct Paths {
    std::string tool, module, broken, work, tables;

    std::string named(const std::string &text) const {
        std::string out = replaced(text, "MISSING", work + "/missing.gau");
        out = replaced(out, "FOLDER", work + "/folder.gau");
        out = replaced(out, "TEXT", work + "/text.gau");
        out = replaced(out, "MODULE", module);
        out = replaced(out, "BROKEN", broken);
        out = replaced(out, "TABLES", tables);
        return replaced(out, "WORK", work);
    }
};

// A file that cannot be read or written, or is no module, or a module that
// breaks the format: in every command, exactly its words and exit code.
void failure_cases(const Paths &p) {
    const std::string &tool = p.tool;
    auto named = [&](const std::string &text) { return p.named(text); };
    // A file that cannot be read says which rule it broke: a module file,
    // a script, a simulation table, a panel file.
    const std::string no_file = ": cannot read the file: there is no such file [file-unreadable]\n";
    const std::string is_folder = ": cannot read the file: it is a folder [file-unreadable]\n";
    const std::string no_module = ": not a Windows module (no MZ and PE header) [not-a-module]\n";
    const std::string no_module_file = ": cannot read the file: there is no such file [file-unreadable]\n";
    const std::string module_folder = ": cannot read the file: it is a folder [file-unreadable]\n";
    // check takes a folder as the modules in it and below.
    const std::string no_module_in_folder = ": no .gau file in the folder or its subfolders [file-unreadable]\n";
    const std::string no_path = ": cannot write the file: " + system_words(ERROR_PATH_NOT_FOUND) + "\n";
    const std::string is_folder_out = ": cannot write the file: it is a folder\n";
    const std::string device_file = ": cannot write the file: ";
    const std::string device_folder = ": cannot make the folder: ";
    const std::string kept = " is a name Windows keeps for a device\n";
    const std::string bad_kind = "BROKEN: element 1 (child 1 of the root): children points outside the module [pointer-outside-module]\n";
    const std::string json_head = "{\"modules\": [\n  ";
    const std::vector<MessageCase> cases = {
        // A file that is not there, a folder, a file that is no Windows module: in every command.
        {{"check", "MISSING"}, 2, "", "MISSING" + no_module_file},
        {{"check", "FOLDER"}, 2, "", "FOLDER" + no_module_in_folder},
        {{"check", "TEXT"}, 2, "", "TEXT" + no_module},
        {{"check", "--json", "MISSING"}, 2,
         json_head + "{\"path\": \"MISSING\", \"verdict\": \"unreadable\", \"error\": \"cannot read "
                     "the file: there is no such file [file-unreadable]\", \"rule\": \"file-unreadable\"}\n]}\n",
         "MISSING" + no_module_file},
        {{"check", "--json", "TEXT"}, 2,
         json_head + "{\"path\": \"TEXT\", \"verdict\": \"unreadable\", \"error\": \"not a Windows "
                     "module (no MZ and PE header) [not-a-module]\", \"rule\": \"not-a-module\"}\n]}\n",
         "TEXT" + no_module},
        {{"draw", "MISSING", "-o", "WORK/out.png"}, 2, "", "MISSING" + no_module_file},
        {{"draw", "FOLDER", "-o", "WORK/out.png"}, 2, "", "FOLDER" + module_folder},
        {{"draw", "TEXT", "-o", "WORK/out.png"}, 2, "", "TEXT" + no_module},
        {{"click", "MISSING", "1", "1"}, 2, "", "MISSING" + no_module_file},
        {{"click", "FOLDER", "1", "1"}, 2, "", "FOLDER" + module_folder},
        {{"click", "TEXT", "1", "1"}, 2, "", "TEXT" + no_module},
        {{"run", "MISSING", "WORK/session.gbs", "--simulation", "WORK/table.sim"}, 2, "", "MISSING" + no_module_file},
        {{"run", "FOLDER", "WORK/session.gbs", "--simulation", "WORK/table.sim"}, 2, "", "FOLDER" + module_folder},
        {{"run", "TEXT", "WORK/session.gbs", "--simulation", "WORK/table.sim"}, 2, "", "TEXT" + no_module},
        {{"view", "MISSING"}, 2, "", "MISSING" + no_module_file},
        {{"view", "FOLDER"}, 2, "", "FOLDER" + module_folder},
        {{"view", "TEXT"}, 2, "", "TEXT" + no_module},
        // The other files a command reads.
        {{"run", "MODULE", "WORK/missing.gbs"}, 2, "", "WORK/missing.gbs" + no_file},
        {{"run", "MODULE", "WORK/folder.gau"}, 2, "", "WORK/folder.gau" + is_folder},
        {{"run", "MODULE", "WORK/session.gbs", "--simulation", "WORK/missing.sim"}, 2, "",
         "WORK/missing.sim" + no_file},
        {{"draw", "--panel", "WORK/missing.cfg", "-o", "WORK/out.png"}, 2, "", "WORK/missing.cfg" + no_file},
        {{"view", "--panel", "FOLDER"}, 2, "", "FOLDER" + is_folder},
        // An output that cannot be written, with the system's words for why.
        {{"draw", "MODULE", "-o", "WORK/no/such/folder/out.png"}, 2, "",
         "WORK/no/such/folder/out.png" + no_path},
        {{"draw", "MODULE", "-o", "WORK"}, 2, "", "WORK" + is_folder_out},
        {{"run", "MODULE", "WORK/draw_folder.gbs", "--simulation", "WORK/table.sim"}, 2, "",
         "WORK/draw_folder.gbs:1: WORK/folder.gau" + is_folder_out},
        {{"run", "MODULE", "WORK/draw_nowhere.gbs", "--simulation", "WORK/table.sim"}, 2, "",
         "WORK/draw_nowhere.gbs:1: WORK/no/such/folder/step.png" + no_path},
        // A name Windows keeps for a device, in every command that writes a
        // file or makes a folder: refused from the line alone, before a
        // module, panel file or script is read (NUL would swallow the picture
        // and seem to succeed).
        {{"draw", "MODULE", "-o", "WORK/com2.png"}, 2, "", "WORK/com2.png" + device_file + "COM2" + kept},
        {{"draw", "MODULE", "-o", "WORK/Nul.png"}, 2, "", "WORK/Nul.png" + device_file + "NUL" + kept},
        {{"draw", "BROKEN", "-o", "WORK/aux .png"}, 2, "", "WORK/aux .png" + device_file + "AUX" + kept},
        {{"draw", "--panel", "WORK/missing.cfg", "-o", "WORK/LPT9.png"}, 2, "",
         "WORK/LPT9.png" + device_file + "LPT9" + kept},
        {{"diff", "MODULE", "MODULE", "-o", "WORK/com1.png"}, 2, "", "WORK/com1.png" + device_file + "COM1" + kept},
        {{"fuzz", "MODULE", "-o", "WORK/con", "--seconds", "1"}, 2, "", "WORK/con" + device_folder + "CON" + kept},
        {{"run", "MODULE", "WORK/session.gbs", "--simulation", "WORK/table.sim", "--junit", "WORK/prn.xml"}, 2, "",
         "WORK/prn.xml" + device_file + "PRN" + kept},
        {{"run", "MODULE", "WORK/draw_device.gbs", "--simulation", "WORK/table.sim"}, 2, "",
         "WORK/draw_device.gbs:2: WORK/com3.tar.png" + device_file + "COM3" + kept},
        {{"view", "MODULE", "--record", "WORK/Conout$.gbs"}, 2, "", "WORK/Conout$.gbs" + device_file + "CONOUT$" + kept},
        {{"catalogue", "WORK/folder.gau", "-o", "WORK/nul/"}, 2, "", "WORK/nul/" + device_folder + "NUL" + kept},
        {{"new", "WORK/lpt1"}, 2, "", "WORK/lpt1" + device_folder + "LPT1" + kept},
        {{"new", "WORK/fresh", "--name", "aux"}, 2, "",
         "gaugebench new: the name \"aux\" cannot name a module: AUX" + kept.substr(0, kept.size() - 1) +
             " (--name NAME)\nsee \"gaugebench new --help\"\n"},
        // A Windows module that breaks the gauge format.
        {{"check", "BROKEN"}, 1, bad_kind, ""},
        {{"check", "--json", "BROKEN"}, 1,
         json_head + "{\"path\": \"BROKEN\", \"verdict\": \"broken\", \"error\": \"element 1 (child "
                     "1 of the root): children points outside the module [pointer-outside-module]\", "
                     "\"rule\": \"pointer-outside-module\"}\n]}\n",
         ""},
        {{"draw", "BROKEN", "-o", "WORK/out.png"}, 1, "", bad_kind},
        {{"click", "BROKEN", "1", "1"}, 1, "", bad_kind},
        {{"run", "BROKEN", "WORK/session.gbs", "--simulation", "WORK/table.sim"}, 1, "", bad_kind},
        {{"view", "BROKEN"}, 1, "", bad_kind},
        // A missing module is named first, before the script and the table.
        {{"run", "MISSING", "WORK/missing.gbs"}, 2, "", "MISSING" + no_module_file},
        {{"run", "MISSING", "WORK/session.gbs"}, 2, "", "MISSING" + no_module_file},
        // The table in the program's folder is named by its path; this test
        // runs outside the launcher, in Windows form.
        {{"run", "BROKEN", "WORK/session.gbs"}, 1, "",
         "note: no simulation table TABLES\\bench.unread_children_outside.sim; clicks change "
         "nothing\n" + bad_kind},
    };
    for (const MessageCase &c : cases) {
        std::vector<std::string> args;
        std::string line;
        for (const std::string &arg : c.args) {
            args.push_back(named(arg));
            line += " " + arg;
        }
        const ToolResult r = run_tool(tool, args);
        const std::string out = named(c.out), err = named(c.err);
        check(r.exit_code == c.exit_code && r.out == out && r.err == err,
              "gaugebench%s: exit code %lu (expected %lu)\n  stdout \"%s\"\n  expected \"%s\"\n"
              "  stderr \"%s\"\n  expected \"%s\"",
              line.c_str(), r.exit_code, c.exit_code, r.out.c_str(), out.c_str(), r.err.c_str(),
              err.c_str());
    }
}

void note_cases(const Paths &p) {
    const std::string &tool = p.tool;
    auto named = [&](const std::string &text) { return p.named(text); };
    // Notes: a variable that no element reads, a click outside the gauge
    // (192 x 90). The command does its work; the exit code stays 0.
    struct NoteCase {
        std::vector<std::string> args;
        std::string err;  // all of it
    };
    const std::string unread = "note: no element of MODULE reads variable ";
    const std::string outside = " lies outside the gauge, which is 192 x 90 pixels\n";
    const std::vector<NoteCase> notes = {
        {{"draw", "MODULE", "0x999=1", "-o", "WORK/out.png"}, unread + "0x999 (2457); its value changes nothing\n"},
        {{"draw", "MODULE", "0x6A=1", "107=45", "20=3", "-o", "WORK/out.png"},
         unread + "0x14 (20); its value changes nothing\n"},
        {{"draw", "MODULE", "0x6A=1", "0x6B=45", "0x2D=270", "0x68=1", "-o", "WORK/out.png"}, ""},
        // Names that only look like a device's are written.
        {{"draw", "MODULE", "-o", "WORK/com10.png"}, ""},
        {{"draw", "MODULE", "-o", "WORK/console.png"}, ""},
        {{"click", "MODULE", "500", "500"}, "note: 500, 500" + outside},
        {{"click", "MODULE", "-1", "0"}, "note: -1, 0" + outside},
        {{"click", "MODULE", "192", "5"}, "note: 192, 5" + outside},
        {{"click", "MODULE", "5", "90"}, "note: 5, 90" + outside},
        {{"click", "MODULE", "191", "89"}, ""},
        {{"click", "MODULE", "0", "0"}, ""},
    };
    for (const NoteCase &c : notes) {
        std::vector<std::string> args;
        std::string line;
        for (const std::string &arg : c.args) {
            args.push_back(named(arg));
            line += " " + arg;
        }
        const ToolResult r = run_tool(tool, args);
        check(r.exit_code == 0 && !r.out.empty() && r.err == named(c.err),
              "gaugebench%s: exit code %lu\n  stderr \"%s\"\n  expected \"%s\"", line.c_str(),
              r.exit_code, r.err.c_str(), named(c.err).c_str());
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: messages_test <gaugebench.exe> <module> <broken module> <work dir>\n");
        return 2;
    }
    const std::string tool = argv[1], module = argv[2], broken = argv[3], work = argv[4];
    // The program's own folder as the system writes it, where its tables lie.
    char full[MAX_PATH] = {};
    GetFullPathNameA(tool.c_str(), MAX_PATH, full, nullptr);
    std::string tables = full;
    tables = tables.substr(0, tables.find_last_of('\\')) + "\\simulations";
    CreateDirectoryA(work.c_str(), nullptr);
    CreateDirectoryA((work + "/folder.gau").c_str(), nullptr);
    write_text(work + "/text.gau", "not a module, only text\n");
    write_text(work + "/session.gbs", "set 0x6A 1\n");
    write_text(work + "/table.sim", "0x10106 toggle 0x6A\n");
    write_text(work + "/draw_nowhere.gbs", "draw " + work + "/no/such/folder/step.png\n");
    write_text(work + "/draw_folder.gbs", "draw " + work + "/folder.gau\n");
    write_text(work + "/draw_device.gbs", "set 0x6A 1\ndraw " + work + "/com3.tar.png\n");
    DeleteFileA((work + "/missing.gau").c_str());
    RemoveDirectoryA((work + "/fresh").c_str());

    const Paths paths = {tool, module, broken, work, tables};
    failure_cases(paths);
    // The refused starter project left nothing behind.
    check(GetFileAttributesA((work + "/fresh").c_str()) == INVALID_FILE_ATTRIBUTES,
          "new with a device's name for the module made its folder %s/fresh", work.c_str());
    note_cases(paths);
    return check_summary("messages_test");
}
