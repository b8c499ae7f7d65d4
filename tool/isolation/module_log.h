// What a module prints over a long stay (view), kept in a log file of its
// own beside the module file ("x.gau.printed.log", or in the temporary
// folder where that cannot be written), which is named on standard error
// when the module first prints.
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

class ModuleLog {
public:
    // `module` as the user named it; the log's path is made whole here,
    // before the module loads.
    explicit ModuleLog(const std::string &module);
    ~ModuleLog();
    ModuleLog(const ModuleLog &) = delete;
    ModuleLog &operator=(const ModuleLog &) = delete;

    // Adds what the module printed since the last look (after each frame,
    // and once the gauge is closed).
    void take();

private:
    std::string module_, shown_;
    std::wstring whole_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool failed_ = false;
};

} // namespace gaugebench
