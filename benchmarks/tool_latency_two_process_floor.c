/* The two-process floor of benchmarks/tool_latency: the least that a command
   which runs a module in a child can cost under wine. The parent, which loads
   no USER32, starts a copy of itself and waits for it; the child loads USER32,
   as one that loads a module does, opens a screen device context and ends. */
#include <windows.h>

typedef HDC(WINAPI *GetDcRoutine)(HWND);
typedef int(WINAPI *ReleaseDcRoutine)(HWND, HDC);

static int child_opens_screen(void) {
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    if (!user32)
        return 1;
    GetDcRoutine get_dc = (GetDcRoutine)(void (*)(void))GetProcAddress(user32, "GetDC");
    ReleaseDcRoutine release_dc = (ReleaseDcRoutine)(void (*)(void))GetProcAddress(user32, "ReleaseDC");
    HDC screen = get_dc && release_dc ? get_dc(NULL) : NULL;
    if (screen)
        release_dc(NULL, screen);
    return screen ? 0 : 1;
}

int main(int argc, char **argv) {
    (void)argv;
    if (argc > 1)
        return child_opens_screen();
    /* The parent loads no USER32: KERNEL32 alone builds the child's line. */
    wchar_t self[MAX_PATH];
    wchar_t line[MAX_PATH + 16] = L"\"";
    GetModuleFileNameW(NULL, self, MAX_PATH);
    lstrcatW(lstrcatW(line, self), L"\" child");
    STARTUPINFOW start;
    ZeroMemory(&start, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION child;
    if (!CreateProcessW(self, line, NULL, NULL, FALSE, 0, NULL, NULL, &start, &child))
        return 2;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return (int)code;
}
