// Time spans between two GetTickCount() readings. The count is 32 bits and
// the start of a call is written by another thread (or process) than the one
// that reads the clock: a start written just after `now` was read must count
// as no time at all, not as 49 days. Read the start first, then the clock,
// and compare the signed difference.
#pragma once

#include <windows.h>

namespace gaugebench {

// The milliseconds from `started` to `now`; negative when `started` came
// after `now` was read.
inline LONG elapsed_ms(DWORD started, DWORD now) { return static_cast<LONG>(now - started); }

// True if more than `limit_ms` (below 2^31) have passed from `started` to `now`.
inline bool ran_longer_than(DWORD started, DWORD now, DWORD limit_ms) {
    return elapsed_ms(started, now) > static_cast<LONG>(limit_ms);
}

} // namespace gaugebench
