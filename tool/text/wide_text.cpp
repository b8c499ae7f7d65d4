/*
 * Converts in two calls to Windows, the first for the length, the second into a string of just
 * that size. Lengths are passed explicitly, so a NUL inside the text is kept and no terminator is
 * counted. ANSI text goes to UTF-16 first and from there through narrow.
 */
#include "wide_text.h"

#include <windows.h>

namespace gaugebench {

std::wstring widen(const std::string &utf8) {
    // Windows refuses a length of 0, so empty text is answered here.
    if (utf8.empty())
        return {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    // A failed count ends as an empty string.
    std::wstring out(size_t(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), count);
    return out;
}

std::string narrow(const std::wstring &utf16) {
    if (utf16.empty())
        return {};
    const int count = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string out(size_t(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), count, nullptr,
                            nullptr);
    return out;
}

std::string utf8_from_ansi(const std::string &ansi) {
    if (ansi.empty())
        return {};
    const int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring wide(size_t(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), count);
    return narrow(wide);
}

} // namespace gaugebench
