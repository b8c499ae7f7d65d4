// "gaugebench new DIR [--name NAME]": writes a starter gauge project into a
// new or empty folder, for an author who starts from nothing.
#include "command_options.h"
#include "commands.h"
#include "device_names.h"
#include "starter_project.h"
#include "tool_output.h"
#include "usage_error.h"
#include "user_files.h"

namespace gaugebench {

// Turns a folder and an optional module name into a starter project on disk. Both are read from
// the command line and checked before anything is created, then the folder is made, the files that
// starter_files supplies for the name are written one by one, and the commands to type next are
// printed. Each failure returns at once with its reason, so the closing message appears only when
// every file has been written.
const char new_usage[] =
    "usage: gaugebench new DIR [--name NAME]\n"
    "\n"
    "Writes a starter gauge project into DIR, a new or empty folder: NAME.cpp, a\n"
    "small sound gauge (a background, a button with its lamp, a readout, a minus\n"
    "and a plus mark), the record formats it includes (gauge_frame.h), its\n"
    "pictures, NAME.rc and NAME.def, NAME.sim (its stand-in simulation) and\n"
    "NAME.gbs (a scripted session), build.sh (the i686 mingw-w64 cross compiler)\n"
    "and a README that says how to build, check, view, record, run and fuzz it.\n"
    "NAME is the module's file name without .gau; by default DIR's own name.\n";

namespace {

// DIR's last part: "gauges/mine/" names "mine".
std::string last_part(std::string path) {
    // Stopping at one character keeps a lone "/" and means back() is never called on an empty
    // string.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so "mine" is kept
    // whole. The colon counts as a separator too, so "C:mine" gives "mine".
    return path.substr(path.find_last_of("/\\:") + 1);
}

} // namespace

int new_command(const Arguments &args) {
    std::string name;
    bool named = false;
    std::vector<std::string> folders;
    std::string why;
    const CommandSyntax syntax{{{"--name", "the module's name",
                                 [&](const std::string &value) {
                                     name = value;
                                     // The flag, not an empty name, records that --name was given;
                                     // the same expression returns true to accept the value.
                                     return named = true;
                                 }}},
                               1, 1, "a folder to write the project into"};
    if (!read_command_line(syntax, args, folders, why))
        return usage_error("new", why);
    const std::string folder = folders[0];
    if (!output_folder_name_fits(folder, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    if (!named)
        name = last_part(folder);
    // A name taken from the folder passes the same check as one given with --name, and does so
    // before the folder is made.
    if (!starter_name_fits(name, why))
        return usage_error("new", why);
    if (!make_empty_folder(folder, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    // '\0' means that nothing has to be added: "gauges/mine" gets a slash, while "gauges/mine/"
    // serves as the prefix unchanged.
    const char separator = folder.back() == '/' || folder.back() == '\\' ? '\0' : '/';
    const std::string prefix = separator ? folder + separator : folder;
    std::string written;
    for (const StarterFile &file : starter_files(name)) {
        if (!write_file(prefix + file.name, file.bytes.data(), file.bytes.size(), why)) {
            write_err(why + "\n");
            return exit_usage;
        }
        written += "  " + file.name + "\n";
    }
    // The folder as a shell takes it, quoted where it holds more than a plain word.
    const bool plain = folder.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789_-./:\\") == std::string::npos;
    // "my gauges" holds a space, so the cd line shows it in double quotes; "gauges/mine" stays
    // bare.
    const std::string quoted = plain ? folder : "\"" + folder + "\"";
    write_out("a starter project for " + name + ".gau in " + folder + ":\n" + written + "next:\n  cd " +
              quoted + " && sh build.sh\n  gaugebench check --strict " + name + ".gau\n  gaugebench run " + name +
              ".gau " + name + ".gbs\n");
    return exit_ok;
}

} // namespace gaugebench
