// The names Windows keeps for devices, as the tool tells them from a path:
// each of CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$ and CONOUT$ in any case,
// with any extension, with spaces before the dot, as the last part of a path
// of either slash or after a drive; and the names that only look like one
// (COM0, COM10, CONSOLE, a device's name as a folder further up) left alone.
#include <stdio.h>

#include <string>

#include "check.h"
#include "device_names.h"

int main() {
    const struct {
        const char *path;
        const char *device;  // "" for none
    } cases[] = {
        {"com2.png", "COM2"},
        {"CON", "CON"},
        {"prn.txt", "PRN"},
        {"Aux.gbs", "AUX"},
        {"nul.tar.gz", "NUL"},
        {"aux .png", "AUX"},
        {"lpt9.", "LPT9"},
        {"LPT1", "LPT1"},
        {"cOm9.xml", "COM9"},
        {"conin$", "CONIN$"},
        {"CONOUT$.txt", "CONOUT$"},
        {"com\xC2\xB9.png", "COM\xC2\xB9"},
        {"lpt\xC2\xB3", "LPT\xC2\xB3"},
        {"out/com2.png", "COM2"},
        {"out\\deep\\nul.png", "NUL"},
        {"Z:\\tmp\\con.png", "CON"},
        {"C:aux.png", "AUX"},
        {"site/nul/", "NUL"},
        {"site\\con\\\\", "CON"},
        {"com0.png", ""},
        {"com10.png", ""},
        {"lpt.png", ""},
        {"console.png", ""},
        {"nully.png", ""},
        {"con/x.png", ""},
        {"x.con", ""},
        {".nul", ""},
        {"com\xC2\xB2\xC2\xB2", ""},
        {"clock$", ""},
        {"", ""},
        {"/", ""},
    };
    for (const auto &c : cases) {
        const std::string seen = gaugebench::device_name_of(c.path);
        check(seen == c.device, "\"%s\": device \"%s\", expected \"%s\"", c.path, seen.c_str(), c.device);
    }
    // The wordings, naming the path as written and the device.
    std::string why;
    check(!gaugebench::output_file_name_fits("out/Com2.png", why) &&
              why == "out/Com2.png: cannot write the file: COM2 is a name Windows keeps for a device",
          "the file's wording: \"%s\"", why.c_str());
    check(!gaugebench::output_folder_name_fits("aux", why) &&
              why == "aux: cannot make the folder: AUX is a name Windows keeps for a device",
          "the folder's wording: \"%s\"", why.c_str());
    why = "untouched";
    check(gaugebench::output_file_name_fits("com10.png", why) && why == "untouched",
          "a name that fits is refused or changes why: \"%s\"", why.c_str());
    return check_summary("device_names_test");
}
