/* The wine session of the ./gaugebench launcher on Linux. Started by the
   launcher with no standard streams as the first program of a wine server
   session, it starts wine's own processes (services, the desktop process and
   the rest), which keep the streams of the program that started them as long
   as they live; and it stays connected to the desktop, which wine otherwise
   closes a second after its last program, so that a later call that draws
   does not start the desktop process again with the caller's streams. While
   it runs, the server runs.

   It says it is ready by making READY_FILE once the desktop is up, and ends
   once STAMP_FILE, which the launcher writes at every call, is older than
   the session's length and no gaugebench.exe runs, or once the desktop
   process has ended (with the X server of its display, which a session
   never meets again), so that the next call starts a session whole. The length is the number
   of seconds that STAMP_FILE holds, written by the last call, or LINGER
   while it holds none.

   Usage: session_keeper.exe STAMP_FILE LINGER READY_FILE */
#include <windows.h>
#include <tlhelp32.h>

#include <stdlib.h>
#include <string.h>

/* Seconds since the file was last written; a missing file is old. */
static double age_of(const char *path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME now;
    ULARGE_INTEGER then_100ns, now_100ns;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 1e30;
    GetSystemTimeAsFileTime(&now);
    then_100ns.LowPart = data.ftLastWriteTime.dwLowDateTime;
    then_100ns.HighPart = data.ftLastWriteTime.dwHighDateTime;
    now_100ns.LowPart = now.dwLowDateTime;
    now_100ns.HighPart = now.dwHighDateTime;
    return now_100ns.QuadPart > then_100ns.QuadPart ? (now_100ns.QuadPart - then_100ns.QuadPart) / 1e7 : 0;
}

/* The session's length in seconds that the last call wrote into the file;
   `otherwise` if it holds no number. */
static double linger_of(const char *path, double otherwise) {
    char text[32] = {0};
    DWORD got = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return otherwise;
    if (!ReadFile(file, text, sizeof text - 1, &got, NULL))
        got = 0;
    CloseHandle(file);
    text[got] = 0;
    return got > 0 && text[0] >= '0' && text[0] <= '9' ? atof(text) : otherwise;
}

/* The id of a process of this session that runs the program, or 0. */
static DWORD process_of(const char *program) {
    PROCESSENTRY32 entry;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    DWORD found = 0;
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
        if (_stricmp(entry.szExeFile, program) == 0)
            found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

/* True if a gaugebench.exe runs in this session. */
static int tool_runs(void) { return process_of("gaugebench.exe") != 0; }

int main(int argc, char **argv) {
    if (argc != 4)
        return 2;
    const double linger_s = atof(argv[2]);
    HANDLE ready, desktop;
    DWORD desktop_id;

    GetDesktopWindow();
    /* Wine's desktop process; where none is found, the keeper waits alone. */
    desktop_id = process_of("explorer.exe");
    desktop = desktop_id ? OpenProcess(SYNCHRONIZE, FALSE, desktop_id) : NULL;
    ready = CreateFileA(argv[3], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (ready != INVALID_HANDLE_VALUE)
        CloseHandle(ready);

    while (age_of(argv[1]) < linger_of(argv[1], linger_s) || tool_runs()) {
        if (!desktop)
            Sleep(1000);
        else if (WaitForSingleObject(desktop, 1000) == WAIT_OBJECT_0)
            break;
    }
    return 0;
}
