// Private copies of a module file in one process, as a library: the copy
// holds the file's bytes; the same copy again while the file is unchanged;
// a rebuild of the same size (a new write time) or of another size gets a
// new copy with the new bytes, and the copy made before keeps the old
// build's; a file that is not there names why.
// Usage: private_copy_test <scratch dir>
#include <windows.h>

#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>

#include "check.h"
#include "private_copy.h"

namespace {

std::string bytes_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the file and gives it a write time `seconds` past a fixed moment,
// as a build at that moment would leave it.
void build(const std::string &path, const std::string &bytes, int seconds) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ULARGE_INTEGER at;
    at.QuadPart = 133000000000000000ULL + ULONGLONG(seconds) * 10000000ULL;
    FILETIME written = {at.LowPart, at.HighPart};
    check(file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &written), "cannot date %s",
          path.c_str());
    CloseHandle(file);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: private_copy_test <scratch dir>\n");
        return 2;
    }
    const std::string scratch = argv[1];
    CreateDirectoryA(scratch.c_str(), nullptr);
    const std::string module = scratch + "/live.gau";
    const struct Build {
        const char *what;
        std::string bytes;
        int seconds;       // its write time
        bool same_copy;    // the copy made for the build before it
    } builds[] = {
        {"the first build", std::string(4096, 'a'), 0, false},
        {"the same file again", std::string(4096, 'a'), 0, true},
        {"a rebuild of the same size", std::string(4095, 'a') + "b", 2, false},
        {"that rebuild again", std::string(4095, 'a') + "b", 2, true},
        {"a rebuild of another size, at the same time", std::string(5000, 'c'), 2, false},
    };
    std::string before, before_bytes;
    for (const Build &b : builds) {
        if (!b.same_copy)
            build(module, b.bytes, b.seconds);
        std::string copy, why;
        if (!check(gaugebench::private_copy(module, copy, why), "%s: no copy: %s", b.what, why.c_str()))
            continue;
        check((copy == before) == b.same_copy, "%s: copy %s, the one before %s", b.what, copy.c_str(),
              before.c_str());
        check(bytes_of(copy) == b.bytes, "%s: the copy %s does not hold the build's bytes", b.what, copy.c_str());
        check(before.empty() || bytes_of(before) == before_bytes, "%s: the copy before, %s, changed", b.what,
              before.c_str());
        before = copy;
        before_bytes = b.bytes;
    }
    std::string copy, why;
    check(!gaugebench::private_copy(scratch + "/none.gau", copy, why) &&
              why.rfind("cannot read the file: ", 0) == 0,
          "a file that is not there: [%s]", why.c_str());
    return check_summary("private_copy_test");
}
