// Following a file that a build or an editor rewrites while the tool shows
// it: its stamp (size and write time), and a watch that says when the stamp
// changed and then stayed put. Whether the writer is done beyond that is
// the caller's to ask: file_opens_unshared, and for a module file
// module_file_is_whole (every section's bytes lie within the file).
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

namespace gaugebench {

struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    uint64_t written = 0;  // the last write's FILETIME
    bool operator==(const FileStamp &other) const {
        return exists == other.exists && size == other.size && written == other.written;
    }
};

FileStamp file_stamp(const std::string &path);

// "20:31:07": the stamp's write time, local.
std::string stamp_time(const FileStamp &stamp);

// True if no other handle holds the file open for writing, as far as this
// system can tell (the file opens with no sharing).
bool file_opens_unshared(const std::string &path);

// A module file in its whole length: the headers and every section's raw
// bytes lie within the file. False with why ("ends at byte N, its section
// .data runs to byte M"); `not_module`, if given, is then set for a file
// that no writing can make a module (its first bytes are not a module's).
bool module_file_is_whole(const std::string &path, std::string &why, bool *not_module = nullptr);

// One file followed from tick to tick: a change is seen once the stamp has
// stayed the same for one look (settled_change), and taken when the caller,
// having found the writer done, says so (take).
class FileWatch {
public:
    FileWatch() = default;
    explicit FileWatch(const std::string &path) : path_(path), taken_(file_stamp(path)), seen_(taken_) {}
    const std::string &path() const { return path_; }
    // Looks at the file: true if it changed since the change last taken and
    // has stayed put since the last look. A file that went away is a change
    // only with `gone_counts` (a build removes a module before it writes it).
    bool settled_change(bool gone_counts = false);
    // True if the file still has the stamp of the last look: what was read
    // of it since belongs to that stamp, not to a write that came after.
    bool unchanged_since_look() const { return file_stamp(path_) == seen_; }
    // The change is taken (the new build is up, or was reported).
    void take() { taken_ = seen_; changed_at_ = 0; }
    // Milliseconds since the file first differed from the taken stamp; 0 if it does not.
    DWORD changing_for() const;
    const FileStamp &taken() const { return taken_; }

private:
    std::string path_;
    FileStamp taken_, seen_;
    DWORD changed_at_ = 0;
};

} // namespace gaugebench
