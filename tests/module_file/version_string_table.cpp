// The version resource as it lies in the module, walked block by block: one
// string table, "040904b0", holding the five expected strings and no other.
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "module_file_checks.h"

namespace {
// One block of a version resource: wLength, wValueLength, wType, the key,
// the value and the child blocks, each part starting on a 4-byte boundary.
struct Block {
    // Only the key and the children are kept; parse steps over a block's value without storing it.
    std::wstring key;
    std::vector<Block> children;
};

// Rounds up to a multiple of 4: 30 becomes 32, and 32 stays 32.
size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// Parses the block at offset within data[0, end); false if it breaks the layout.
bool parse(const BYTE *data, size_t offset, size_t end, Block &out) {
    // Both callers pass an offset no greater than end, so this unsigned subtraction cannot wrap.
    if (end - offset < 6)
        return false;
    WORD length, value_length, type;
    memcpy(&length, data + offset, 2);
    memcpy(&value_length, data + offset + 2, 2);
    memcpy(&type, data + offset + 4, 2);
    // The lower bound also makes the loop over the children end, since each child moves it on by
    // at least 6 bytes.
    if (length < 6 || length > end - offset)
        return false;
    size_t block_end = offset + length;
    size_t at = offset + 6;
    for (;;) {
        // A key whose terminating zero is not inside its own block breaks the layout.
        if (block_end - at < 2)
            return false;
        wchar_t c;
        memcpy(&c, data + at, 2);
        at += 2;
        if (c == 0)
            break;
        out.key += c;
    }
    // Text values (type 1) give their length in 2-byte characters, others in bytes. For
    // "FileVersion" at offset 0 the key ends at 6 + 24 = 30, the value starts at 32, and "1.0.0"
    // with its zero counts 6, so it ends at 32 + 12 = 44. Offsets run from the start of the
    // resource, in nested blocks too.
    at = align4(at) + (type == 1 ? 2 * size_t(value_length) : value_length);
    for (at = align4(at); at < block_end; at = align4(at)) {
        Block child;
        if (!parse(data, at, block_end, child))
            return false;
        // parse does not hand back the length, so it is read again from the child's header, which
        // parse has just accepted.
        WORD child_length;
        memcpy(&child_length, data + at, 2);
        at += child_length;
        out.children.push_back(std::move(child));
    }
    return true;
}

// Makes a key printable with %s. A character outside ASCII becomes '?', which none of the expected
// lists contains, so such a key cannot pass for an expected one.
std::string narrow(const std::wstring &w) {
    std::string s;
    for (wchar_t c : w)
        s += c < 0x80 ? char(c) : '?';
    return s;
}

// Sorting makes the result independent of the order in the file: VarFileInfo before StringFileInfo
// still gives "StringFileInfo,VarFileInfo". A name found twice is listed twice and so fails the
// comparison.
std::string keys_of(const std::vector<Block> &blocks) {
    std::vector<std::string> keys;
    for (const Block &b : blocks)
        keys.push_back(narrow(b.key));
    std::sort(keys.begin(), keys.end());
    std::string s;
    for (const std::string &k : keys) {
        s += s.empty() ? "" : ",";
        s += k;
    }
    return s;
}
} // namespace

void check_version_string_table(const ModuleFile &m) {
    HRSRC found = FindResourceExA(m.image, RT_VERSION, MAKEINTRESOURCEA(1),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    HGLOBAL loaded = found ? LoadResource(m.image, found) : nullptr;
    const BYTE *data = loaded ? static_cast<const BYTE *>(LockResource(loaded)) : nullptr;
    if (!check(data != nullptr, "version resource 1 not loadable: error %lu", GetLastError()))
        return;
    Block root;
    if (!check(parse(data, 0, SizeofResource(m.image, found), root),
               "version resource: blocks break the layout"))
        return;
    check(root.key == L"VS_VERSION_INFO", "version resource key: expected VS_VERSION_INFO, saw %s",
          narrow(root.key).c_str());
    check(keys_of(root.children) == "StringFileInfo,VarFileInfo",
          "version blocks: expected StringFileInfo,VarFileInfo, saw %s",
          keys_of(root.children).c_str());
    for (const Block &info : root.children) {
        if (info.key != L"StringFileInfo")
            continue;
        // A match means there is at least one child, which the use of children[0] below relies on.
        if (!check(keys_of(info.children) == "040904b0",
                   "string tables: expected 040904b0, saw %s", keys_of(info.children).c_str()))
            continue;
        // Must stay in alphabetical order, because keys_of sorts what it is compared with.
        const char *want = "CompanyName,FileDescription,FileVersion,ProductName,ProductVersion";
        check(keys_of(info.children[0].children) == want, "strings: expected %s, saw %s", want,
              keys_of(info.children[0].children).c_str());
    }
}
