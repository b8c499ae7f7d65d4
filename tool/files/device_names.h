// Names that Windows keeps for its devices: CON, PRN, AUX, NUL, COM1 to COM9
// and LPT1 to LPT9 (COM¹ to COM³ and LPT¹ to LPT³ too), and CONIN$ and
// CONOUT$. A file or folder whose name is one of them, in any case and with
// any extension ("com2.png", "Nul.tar.gz", "aux .txt"), cannot be made:
// opening it opens the device, so a write fails with the system's "File not
// found" or, for NUL, goes nowhere and seems to succeed. The tool refuses such
// a name for every file and folder it would write, before any work:
//   PATH: cannot write the file: COM2 is a name Windows keeps for a device
//   PATH: cannot make the folder: AUX is a name Windows keeps for a device
// Only the last part of a path counts: "con/x.png" names a file in a folder.
// The tool gives exit code 2 for each.
#pragma once

#include <string>

namespace gaugebench {

// The device the last part of `path` names, in capitals ("COM2" for
// "out/com2.png"); "" if it names none. Closing slashes are passed over, so
// that a folder written "aux/" is seen too.
std::string device_name_of(const std::string &path);

// "COM2 is a name Windows keeps for a device", for the wordings above.
std::string device_name_words(const std::string &device);

// False with why (the wordings above) if `path` names a device.
bool output_file_name_fits(const std::string &path, std::string &why);
bool output_folder_name_fits(const std::string &path, std::string &why);

} // namespace gaugebench
