#include "starter_project.h"

#include "device_names.h"
#include "embedded_text.h"
#include "starter_pictures.h"

namespace gaugebench {

// The project's text files (tool/starter/template/ and the record formats),
// compiled in by the build; "gauge" in a file name and "@NAME@" in a text
// stand for the project's name.
extern const EmbeddedText starter_templates[];

namespace {

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

} // namespace

bool starter_name_fits(const std::string &name, std::string &why) {
    bool fits = !name.empty() && name.size() <= 64 && name[0] != '.' && name[0] != '-';
    for (char c : name)
        fits = fits && name_character(c);
    // NAME.gau and the project's other files would open the device.
    const std::string device = fits ? device_name_of(name) : "";
    if (!fits)
        why = "the name \"" + name + "\" cannot name a module: give 1 to 64 letters, digits, '_', '-' and '.'"
              ", not starting with '.' or '-' (--name NAME)";
    else if (!device.empty())
        why = "the name \"" + name + "\" cannot name a module: " + device_name_words(device) + " (--name NAME)";
    return fits && device.empty();
}

std::vector<StarterFile> starter_files(const std::string &name) {
    std::vector<StarterFile> files;
    for (const EmbeddedText *t = starter_templates; t->name; ++t) {
        const std::string file = t->name;
        const bool named = file.rfind("gauge.", 0) == 0;
        files.push_back({named ? name + file.substr(5) : file, replaced(t->text, "@NAME@", name)});
    }
    files.push_back({"background.bmp", starter_background_bmp()});
    files.push_back({"lamp.bmp", starter_lamp_bmp()});
    return files;
}

} // namespace gaugebench
