// The host's repeat of a press held down: a child area whose mouse flags
// carry press_repeat_flag (bit 21, as the decrease and increase areas do)
// sends its event at the press, again 400 ms later, then every 100 ms while
// the press stays on it; any other area sends its event once. Frames come at
// the host's pace, every 55 ms, so a hold is measured in frames.
#pragma once

#include <stdint.h>

namespace gaugebench {

constexpr uint32_t press_repeat_flag = 0x00200000;
constexpr int host_frame_ms = 55;
constexpr int first_repeat_ms = 400;
constexpr int repeat_interval_ms_of_host = 100;

// How many times the event of an area with these mouse flags goes out while
// a press is held for `frames` frames (at least 1: the press itself).
int events_of_hold(uint32_t mouse_flags, int frames);

// The other way round: the fewest frames a press on a repeating area is
// held for its event to go out `events` times (1 for a press released
// before the first repeat).
int frames_of_hold(int events);

} // namespace gaugebench
