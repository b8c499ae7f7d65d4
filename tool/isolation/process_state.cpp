#include "process_state.h"

#include <windows.h>
#include <winternl.h>

#include <stdio.h>

#include <map>
#include <string_view>

#include "wide_text.h"

namespace gaugebench {

namespace {

struct ProcessState {
    std::wstring folder;
    const wchar_t *address = nullptr; // the block's place
    std::wstring environment;  // the whole block, each NAME=value ended by a zero, and its last zero
    UINT error_mode = 0;
};

bool state_kept = false;
ProcessState kept_state;

// The environment block in place, as the process holds it. The process
// parameters keep its address at the same place on every Windows NT and in
// wine (0x48 in a 32-bit process); GetEnvironmentStringsW would copy the
// whole block at every call, which under wine costs more than the call it
// is checked after.
const wchar_t *environment_address() {
    static_assert(sizeof(void *) == 4, "the process parameters' layout of a 32-bit process");
    constexpr size_t environment_at = 0x48;
    const PEB *peb;
    asm("movl %%fs:0x30, %0" : "=r"(peb)); // the thread's TEB holds its process's PEB there
    const auto *parameters = reinterpret_cast<const uint8_t *>(peb->ProcessParameters);
    return *reinterpret_cast<const wchar_t *const *>(parameters + environment_at);
}

// The block's variables, each ended by a zero, without the block's last zero.
std::wstring_view environment_block(const wchar_t *block) {
    if (!block)
        return {};
    const wchar_t *end = block;
    while (*end)
        end += wcslen(end) + 1;
    return {block, size_t(end - block)};
}

// The current folder into a buffer of the caller's: its length, 0 if none.
DWORD current_folder(wchar_t (&folder)[32768]) {
    const DWORD length = GetCurrentDirectoryW(32768, folder);
    return length < 32768 ? length : 0;
}

ProcessState state_now() {
    ProcessState state;
    static wchar_t folder[32768];
    state.folder.assign(folder, current_folder(folder));
    state.address = environment_address();
    state.environment = environment_block(state.address);
    state.error_mode = GetErrorMode();
    return state;
}

// True while the state is the one kept, with no heap. The block is
// compared whole where it was kept, its last zero too, so that a block
// changed in place is seen; one that has moved is compared by its text.
bool state_unchanged() {
    static wchar_t folder[32768];
    const DWORD length = current_folder(folder);
    if (GetErrorMode() != kept_state.error_mode || std::wstring_view(folder, length) != kept_state.folder)
        return false;
    const wchar_t *block = environment_address();
    if (block == kept_state.address && block)
        return wmemcmp(block, kept_state.environment.c_str(), kept_state.environment.size() + 1) == 0;
    return environment_block(block) == kept_state.environment;
}

// The variables of a block by name. The system's own "=C:" entries (a
// drive's current folder) are the folder's, not the environment's.
std::map<std::wstring, std::wstring> variables(const std::wstring &block) {
    std::map<std::wstring, std::wstring> found;
    for (size_t at = 0; at < block.size();) {
        const size_t end = block.find(L'\0', at);
        const std::wstring entry = block.substr(at, end - at);
        at = end == std::wstring::npos ? block.size() : end + 1;
        const size_t equals = entry.find(L'=', 1);
        if (entry.empty() || entry[0] == L'=' || equals == std::wstring::npos)
            continue;
        found[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    return found;
}

std::string quoted(const std::wstring &value) {
    std::string text = narrow(value);
    if (text.size() > 80)
        text.replace(77, std::string::npos, "...");
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

// The first variable set, changed or removed, in the order of their names.
std::string environment_change(const std::wstring &was, const std::wstring &is) {
    const auto old_ones = variables(was), new_ones = variables(is);
    for (const auto &[name, value] : new_ones) {
        const auto old = old_ones.find(name);
        if (old == old_ones.end())
            return narrow(name) + " set to " + quoted(value);
        if (old->second != value)
            return narrow(name) + " changed from " + quoted(old->second) + " to " + quoted(value);
    }
    for (const auto &[name, value] : old_ones)
        if (!new_ones.count(name))
            return narrow(name) + " removed (it was " + quoted(value) + ")";
    return "";
}

} // namespace

void keep_process_state() {
    if (state_kept)
        return;
    state_kept = true;
    kept_state = state_now();
}

std::string process_state_change() {
    if (!state_kept || state_unchanged())
        return "";
    const ProcessState now = state_now();
    if (now.folder != kept_state.folder) {
        std::string words = "the process's current folder from ";
        words.append(narrow(kept_state.folder)).append(" to ").append(narrow(now.folder));
        return words;
    }
    if (now.environment != kept_state.environment) {
        const std::string change = environment_change(kept_state.environment, now.environment);
        if (!change.empty())
            return std::string("the process's environment: ").append(change);
    }
    if (now.error_mode != kept_state.error_mode) {
        char text[80];
        snprintf(text, sizeof text, "the process's error mode from 0x%04X to 0x%04X", kept_state.error_mode,
                 now.error_mode);
        return text;
    }
    return "";
}

} // namespace gaugebench
