// Private copies of module files. A module runs from a copy of its file in a
// folder of the tool's own under the system's temporary folder, so that the
// author's file is never mapped and a build may overwrite it at any time.
//
// Each process keeps its copies in a folder of its own, "run-PID-TICKS" under
// TEMP\gaugebench-copies, beside a file "run-PID-TICKS.lock" that it makes
// first and keeps open without sharing for as long as it lives. The process
// removes both when it ends; a folder whose lock can be deleted belongs to a
// process that has ended (crashed, killed, or ended with a module still
// loaded), and the next process to make a copy, or to end, removes it.
#pragma once

#include <string>

namespace gaugebench {

// The copy to load of the module file at `path` (which can be read): the
// same copy again while the file keeps its size and write time, a new one
// when it has changed. False with why, the words that follow "PATH: " ("cannot
// read the file: ...", or the temporary folder that cannot be written).
bool private_copy(const std::string &path, std::string &copy, std::string &why);

} // namespace gaugebench
