#include "outside_kill.h"

#include <stdio.h>
#include <stdlib.h>

#include "child_protocol.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// The folder of the witness's notes, as this process opens it; "" for none.
std::string endings_folder() {
    wchar_t folder[1024];
    const DWORD length = GetEnvironmentVariableW(L"GAUGEBENCH_ENDINGS", folder, 1024);
    if (length == 0 || length >= 1024 || folder[0] != L'/')
        return "";
    return "Z:" + narrow(folder);
}

// Up to `most` bytes of a file, "" if it cannot be read.
std::string read_small(const std::string &path, size_t most = 64) {
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (bytes.size() < most && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes.substr(0, most);
}

// The witness's Unix process id, as text; "" when none watches.
std::string witness() {
    wchar_t pid[16];
    const DWORD length = GetEnvironmentVariableW(L"GAUGEBENCH_WITNESS", pid, 16);
    return length > 0 && length < 16 ? narrow(pid) : "";
}

const char *signal_name(int signal) {
    switch (signal) {
    case 1: return "SIGHUP";
    case 2: return "SIGINT";
    case 3: return "SIGQUIT";
    case 9: return "SIGKILL";
    case 10: return "SIGUSR1";
    case 12: return "SIGUSR2";
    case 13: return "SIGPIPE";
    case 14: return "SIGALRM";
    case 15: return "SIGTERM";
    default: return nullptr; // the signals of a fault (SIGSEGV, SIGBUS, ...) and others
    }
}

} // namespace

DWORD own_unix_process_id(const std::string &record_argument) {
    const std::string by = witness();
    if (by.empty())
        return 0;
    // Files are opened by the wine server, so /proc/self is not this
    // process: it is the one of the witness's children whose command line
    // holds this child's record argument, which is the child's own.
    const std::string wanted = std::string(child_sub_command) + '\0' + record_argument + '\0';
    const std::string children = read_small("Z:/proc/" + by + "/task/" + by + "/children", 4096);
    for (const char *at = children.c_str(); *at;) {
        char *end = nullptr;
        const unsigned long pid = strtoul(at, &end, 10);
        if (end == at)
            break;
        at = end;
        while (*at == ' ')
            ++at;
        const std::string line = read_small("Z:/proc/" + std::to_string(pid) + "/cmdline", 65536);
        if (line.find(wanted) != std::string::npos)
            return DWORD(pid);
    }
    return 0;
}

std::string outside_signal(DWORD unix_process_id) {
    const std::string folder = endings_folder();
    if (folder.empty() || unix_process_id == 0)
        return "";
    // The witness writes its note as it reaps the process, at about the
    // time the tool learns of the end.
    std::string note;
    for (int look = 0; look < 50 && note.empty(); ++look) {
        note = read_small(folder + "/" + std::to_string(unix_process_id));
        if (note.empty())
            Sleep(10);
    }
    if (note.rfind("signal ", 0) != 0)
        return "";
    const int signal = atoi(note.c_str() + 7);
    const char *name = signal_name(signal);
    if (!name)
        return "";
    char text[64];
    snprintf(text, sizeof text, "signal %d (%s)", signal, name);
    return text;
}

} // namespace gaugebench
