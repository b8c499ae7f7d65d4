// A module file as a user names it, checked before the bench loads it: it
// can be read and is a Windows module. The failure's wording is the files
// layer's, with the id of the rule it broke after it.
#pragma once

#include <string>

namespace gaugebench {

// False with why: "PATH: cannot read the file: ... [file-unreadable]" or
// "PATH: not a Windows module (no MZ and PE header) [not-a-module]".
bool check_module_path(const std::string &path, std::string &why);

} // namespace gaugebench
