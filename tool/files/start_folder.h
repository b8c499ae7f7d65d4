// The folder the program started in, kept once before any module runs.
//
// A module may change the process's current folder (SetCurrentDirectory);
// every path a user gave is taken against the folder the tool started in,
// never against whatever folder is current when a file is read or written.
// So `check a.gau b.gau`, `draw -o out.png` and a script's draw name the
// same files whatever the modules did. system_path() (user_files.h) gives
// every path in this full form.
#pragma once

#include <string>

namespace gaugebench {

// Keeps the current folder as the start folder; the first call only. main()
// calls it before anything else; a later first use keeps it then.
void keep_start_folder();

// The start folder, a full Windows path without a closing separator
// (except for a drive's root, "C:\").
const std::wstring &start_folder();

// `path` as a full Windows path: a relative one taken against the start
// folder, one from the root ("\x") on the start folder's drive; "." and ".."
// resolved. Empty stays empty.
std::wstring absolute_path(const std::wstring &path);

} // namespace gaugebench
