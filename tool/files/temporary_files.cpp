#include "temporary_files.h"

#include "wide_text.h"

namespace gaugebench {

namespace {

std::wstring new_temporary_file(const wchar_t *prefix) {
    wchar_t dir[MAX_PATH], path[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, dir) || !GetTempFileNameW(dir, prefix, 0, path))
        return {};
    return path;
}

} // namespace

HANDLE open_temporary_file(const wchar_t *prefix, bool inheritable) {
    const std::wstring path = new_temporary_file(prefix);
    if (path.empty())
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       inheritable ? &inherit : nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string temporary_file_path(const wchar_t *prefix) { return narrow(new_temporary_file(prefix)); }

} // namespace gaugebench
