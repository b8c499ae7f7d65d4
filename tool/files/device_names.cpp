/*
 * Recognises paths whose last part Windows would open as a device. device_name_of cuts a path down
 * to the bare, capitalised name of that part, is_device matches it against the known names, and
 * the two output checks turn a match into a message. Both checks leave why as it was when the name
 * fits.
 */
#include "device_names.h"

namespace gaugebench {

namespace {

// The three superscript digits that name devices as 1 to 3 do, in UTF-8.
const char *const superscripts[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool is_device(const std::string &base) {
    for (const char *name : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == name)
            return true;
    if (base.rfind("COM", 0) != 0 && base.rfind("LPT", 0) != 0)
        return false;
    // Empty for plain "COM", which is no device; "COM0" fails the range, and "COM10" leaves two
    // characters that match no superscript.
    const std::string number = base.substr(3);
    if (number.size() == 1)
        return number[0] >= '1' && number[0] <= '9';
    for (const char *digit : superscripts)
        if (number == digit)
            return true;
    return false;
}

} // namespace

std::string device_name_of(const std::string &path) {
    std::string base = path;
    // Without this, "aux/" would have an empty last part and pass.
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    if (const size_t slash = base.find_last_of("/\\"); slash != std::string::npos)
        base = base.substr(slash + 1);
    else if (base.size() > 1 && base[1] == ':')
        base = base.substr(2);  // a drive's current folder: "C:aux.png"
    // Windows takes the name before the first dot, without the spaces that end it.
    base = base.substr(0, base.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    // Raises ASCII letters alone, so the bytes of a superscript digit reach is_device unchanged.
    for (char &c : base)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return is_device(base) ? base : "";
}

std::string device_name_words(const std::string &device) {
    return device + " is a name Windows keeps for a device";
}

bool output_file_name_fits(const std::string &path, std::string &why) {
    const std::string device = device_name_of(path);
    if (!device.empty())
        why = path + ": cannot write the file: " + device_name_words(device);
    return device.empty();
}

bool output_folder_name_fits(const std::string &path, std::string &why) {
    const std::string device = device_name_of(path);
    if (!device.empty())
        why = path + ": cannot make the folder: " + device_name_words(device);
    return device.empty();
}

} // namespace gaugebench
