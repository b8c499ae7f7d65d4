// The module files a user names: a file stands for itself, a folder for
// every .gau file in it and below. A panel builder's Gauges folder holds
// hundreds of modules from many makers, in folders of their own.
//
// The order is the one Windows Explorer lists names in, taken folder by
// folder: the paths are compared name by name along their folders, and two
// names compare without case (the system's upper-case mapping, so "É"
// equals "é"), with a run of digits compared as a whole number ("gauge2"
// before "gauge10"); names equal in that order fall back to their exact
// UTF-16 order. Each folder's files and subfolders are sorted together, so
// "a.gau", "b/x.gau", "c.gau" come in that order. The extension ".gau" is
// matched without case; other files in a folder are passed over. A file
// named on the command line is kept whatever its name, in its place.
//
// A link to a folder (a symbolic link, a junction) is followed, and each
// folder is walked once: a link that leads to a folder met already in this
// walk (a loop back to a folder above it, say) is passed over with a note.
// A folder that cannot be listed, anywhere in the walk, fails the walk:
//   PATH: cannot read the folder: <the system's own words, e.g. Access denied>
// or, where the command judges the rest all the same, stays in the list in
// its place, for the command to say why (folder_listable tells it).
// A folder named with no module in it or below stays in the list as named,
// in its place, for the command to say so (is_folder tells it).
// Paths in the list are the user's folder as written, then the names below
// it, joined with the folder's own separator ("/" unless it uses only "\").
// Paths that are not folders (a missing file too) are kept as named, for
// the command to judge.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

// The modules of `paths` in the order above; false with why at the first
// folder that fails, unless `keep_unreadable` keeps it in the list. Each
// note (a link passed over) is one line:
//   PATH: note: a link to a folder walked already (TARGET), passed over
bool modules_in(const std::vector<std::string> &paths, std::vector<std::string> &modules,
                std::string &why, std::vector<std::string> *notes = nullptr, bool keep_unreadable = false);

// True if the folder can be listed; else false with why, in the words above.
bool folder_listable(const std::string &path, std::string &why);

// True if the path names a folder (the tool takes it as a folder of modules).
bool is_folder(const std::string &path);

// Compares two names in the order above: negative, zero or positive.
int compare_names(const std::wstring &a, const std::wstring &b);

} // namespace gaugebench
