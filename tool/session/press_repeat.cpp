/*
 * Converts between a hold's length in frames and the number of events it sends, using whole-number
 * arithmetic in milliseconds.
 */
#include "press_repeat.h"

namespace gaugebench {

int events_of_hold(uint32_t mouse_flags, int frames) {
    const int held_ms = frames * host_frame_ms;
    if (!(mouse_flags & press_repeat_flag) || held_ms < first_repeat_ms)
        return 1;
    // The 2 counts the press and the first repeat: 10 frames are 550 ms, which gives 2 + 150 / 100
    // = 3 events.
    return 2 + (held_ms - first_repeat_ms) / repeat_interval_ms_of_host;
}

int frames_of_hold(int events) {
    if (events <= 1)
        return 1;
    const int held_ms = first_repeat_ms + (events - 2) * repeat_interval_ms_of_host;
    // Rounds up to whole frames: 3 events need 500 ms, and 554 / 55 = 10 frames.
    return (held_ms + host_frame_ms - 1) / host_frame_ms;
}

} // namespace gaugebench
