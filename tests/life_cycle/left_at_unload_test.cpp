// A host's loop after a module's unload: the module registered timers,
// hooks, a window class, a window of its procedure and exit handlers, and
// left some of them; the host pumps messages, makes windows, sends to every
// window of the process and exits through the C run-time. Nothing of it may
// call into the freed image: a first-chance handler of the test's own sees
// every fault there, also one that the system's message loop swallows (as
// it does a timer callback's). The bench names what was left, as the call
// monitor sees it.
// Usage: left_at_unload_test <module that leaves registrations>
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "check.h"
#include "gauge_bench.h"

namespace {

struct Case {
    const char *leave; // GAUGEBENCH_TEST_LEAVE
    const char *from;  // GAUGEBENCH_TEST_FROM
    std::vector<const char *> named; // the beginnings of what the unload names, in order
    const char *timers = "";         // GAUGEBENCH_TEST_TIMERS: timers more, all left
};

const Case cases[] = {
    {"", "", {}},
    {"timer,window", "", {"a timer whose callback at 0x", "a window of class \"Static\" whose procedure at 0x"}},
    {"hook,winevent,class", "entry",
     {"a WH_CBT hook whose procedure at 0x", "a WinEvent hook whose procedure at 0x",
      "a window class \"FixtureLeftClass\" whose procedure at 0x"}},
    // A class registered again with the system's procedure is not the module's.
    {"class,reclass", "", {}},
    // The first 8 named, then how many more.
    {"", "",
     {"a timer whose", "a timer whose", "a timer whose", "a timer whose", "a timer whose", "a timer whose",
      "a timer whose", "a timer whose", "and 4 more"},
     "12"},
    {"all", "",
     {"a timer whose", "a WH_CBT hook", "a WinEvent hook", "a C run-time exit handler at 0x",
      "a C run-time exit handler at 0x", "a console control handler at 0x", "a window of class",
      "a window class"}},
};

// The reports of the calls that did not return.
class Reports final : public bench::CallMonitor {
public:
    std::vector<bench::CallResult> ended_badly;
    void entering(const bench::GaugeHost &, const std::string &) override {}
    void ended(const bench::GaugeHost &, const bench::CallResult &result) override {
        if (!result.returned())
            ended_badly.push_back(result);
    }
};

std::vector<std::string> items_of(const std::string &report) {
    const std::string head = "the module's unload left ";
    std::vector<std::string> items;
    if (report.rfind(head, 0) != 0)
        return items;
    std::string rest = report.substr(head.size());
    for (size_t at; (at = rest.find("; ")) != std::string::npos; rest = rest.substr(at + 2))
        items.push_back(rest.substr(0, at));
    items.push_back(rest);
    return items;
}

// The former image, and the faults met in it since it was freed.
uintptr_t image_base = 0, image_size = 0;
volatile LONG calls_into_freed_image = 0;
// Once main returns: a fault in the freed image then comes from an exit
// handler, and ends the process with a code of its own (a crash as the
// process exits does not change its exit code).
volatile bool exiting = false;
constexpr UINT fault_at_exit = 4;

LONG CALLBACK see_fault(EXCEPTION_POINTERS *pointers) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(pointers->ExceptionRecord->ExceptionAddress);
    if (at - image_base >= image_size)
        return EXCEPTION_CONTINUE_SEARCH;
    InterlockedIncrement(&calls_into_freed_image);
    if (exiting) {
        fprintf(stderr, "left_at_unload_test: an exit handler ran into the freed image at 0x%08lX\n",
                static_cast<unsigned long>(at));
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), fault_at_exit);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

std::string variable(const char *name) {
    char value[256] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length && length < sizeof value ? value : "";
}

// Each thing the module made, as GAUGEBENCH_TEST_MADE says it, asked of the
// system: none may still be there.
void check_all_gone(const Case &c) {
    unsigned timer = 0, hook = 0, win_event = 0, console = 0;
    const std::string made = variable("GAUGEBENCH_TEST_MADE");
    if (!check(sscanf(made.c_str(), "timer %u hook 0x%X winevent 0x%X console 0x%X", &timer, &hook, &win_event,
                      &console) == 4 && timer && hook && win_event,
               "leave \"%s\": the module says what it made: \"%s\"", c.leave, made.c_str()))
        return;
    check(!KillTimer(nullptr, timer), "leave \"%s\": the timer is gone", c.leave);
    check(!UnhookWindowsHookEx(reinterpret_cast<HHOOK>(static_cast<uintptr_t>(hook))), "leave \"%s\": the hook is gone",
          c.leave);
    check(!UnhookWinEvent(reinterpret_cast<HWINEVENTHOOK>(static_cast<uintptr_t>(win_event))),
          "leave \"%s\": the WinEvent hook is gone", c.leave);
    check(!SetConsoleCtrlHandler(reinterpret_cast<PHANDLER_ROUTINE>(static_cast<uintptr_t>(console)), FALSE),
          "leave \"%s\": the console control handler is gone", c.leave);
    WNDCLASSW found;
    const auto instance = reinterpret_cast<HINSTANCE>(image_base);
    if (strstr(c.leave, "reclass")) {
        // Not the module's procedure: the bench leaves the class alone.
        check(GetClassInfoW(instance, L"FixtureLeftClass", &found) && found.lpfnWndProc != nullptr,
              "leave \"%s\": the class of the system's procedure stays", c.leave);
        UnregisterClassW(L"FixtureLeftClass", instance);
    } else {
        check(!GetClassInfoW(instance, L"FixtureLeftClass", &found), "leave \"%s\": the window class is gone",
              c.leave);
    }
    const std::string after = variable("GAUGEBENCH_TEST_AFTER_DETACH");
    check(after.empty(), "leave \"%s\": %s ran after the module's DLL entry ended", c.leave, after.c_str());
}

// What a host does after the module is gone: its messages, its windows.
void host_goes_on() {
    const DWORD until = GetTickCount() + 100;
    while (static_cast<LONG>(until - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(5);
    }
    HWND made = CreateWindowExW(0, L"STATIC", L"host", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    check(made != nullptr, "the host makes a window of its own");
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, made, OBJID_WINDOW, CHILDID_SELF);
    DestroyWindow(made);
    HWND of_module_class = CreateWindowExW(0, L"FixtureLeftClass", L"host", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                           reinterpret_cast<HINSTANCE>(image_base), nullptr);
    check(of_module_class == nullptr, "no window of the module's class can be made once the module is gone");
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        SendMessageW(window, WM_NULL, 0, 0);
    for (int round = 0; round < 3; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(5);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: left_at_unload_test <module that leaves registrations>\n");
        return 2;
    }
    Reports reports;
    bench::monitor_calls(&reports);
    AddVectoredExceptionHandler(1, see_fault);
    SetEnvironmentVariableA("GAUGEBENCH_TEST_SAY", "1");
    for (const Case &c : cases) {
        SetEnvironmentVariableA("GAUGEBENCH_TEST_LEAVE", c.leave);
        SetEnvironmentVariableA("GAUGEBENCH_TEST_FROM", c.from);
        SetEnvironmentVariableA("GAUGEBENCH_TEST_TIMERS", c.timers);
        SetEnvironmentVariableA("GAUGEBENCH_TEST_MADE", nullptr);
        SetEnvironmentVariableA("GAUGEBENCH_TEST_AFTER_DETACH", nullptr);
        reports.ended_badly.clear();
        {
            bench::GaugeHost host;
            if (!check(host.load(argv[1]), "leave \"%s\": %s", c.leave, host.error().c_str()))
                continue;
            check(host.lamp_index(host.lamps().at(0).record, 1.0) == 0.0, "leave \"%s\": the lamp runs", c.leave);
            image_base = reinterpret_cast<uintptr_t>(host.image_base());
            image_size = host.image_size();
        }
        const std::string report = reports.ended_badly.empty() ? "" : reports.ended_badly.back().report;
        check(reports.ended_badly.size() == (c.named.empty() ? 0u : 1u), "leave \"%s\": %u calls did not return: %s",
              c.leave, static_cast<unsigned>(reports.ended_badly.size()), report.c_str());
        const std::vector<std::string> items = items_of(report);
        bool named = items.size() == c.named.size();
        for (size_t i = 0; named && i < items.size(); ++i)
            named = items[i].rfind(c.named[i], 0) == 0;
        check(named && (c.named.empty() || report.find(" [left-behind]") != std::string::npos),
              "leave \"%s\", from \"%s\": the unload names %u things, expected %u: %s", c.leave, c.from,
              static_cast<unsigned>(items.size()), static_cast<unsigned>(c.named.size()), report.c_str());
        check_all_gone(c);
        printf("leave \"%s\": the host goes on after the unload\n", c.leave);
        fflush(stdout);
        host_goes_on();
        check(calls_into_freed_image == 0, "leave \"%s\": %ld calls into the freed image", c.leave,
              static_cast<long>(calls_into_freed_image));
        calls_into_freed_image = 0;
    }
    // The C run-time's exit handlers run as this returns.
    exiting = true;
    return check_summary("left_at_unload_test");
}
