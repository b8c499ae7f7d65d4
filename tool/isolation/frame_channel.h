// The shared memory between view's window and the child that runs one
// module's frames: the gauge's facts once it is up, the values of each frame
// asked for, and each picture drawn, with an event to wake either side.
//
// The tool makes the channel under a name of its own and gives the name to
// the child. Then:
//   - the child writes its process id, opens the module, writes the gauge's
//     name, size, variables, mouse areas and the area at every pixel, and
//     sets state to channel_ready (or channel_refused, the reason in
//     message), setting the answer event after the id and after the state;
//   - for each frame the tool writes the values, adds one to requested and
//     sets the request event; the child runs the frame, writes the picture
//     when it changed (adding one to picture_serial) and the callbacks'
//     answers, then sets finished to requested and the answer event. The
//     tool, which takes a finished frame at its own tick and waits for one
//     only while a build comes up, reads the picture
//     only while finished equals requested, so neither side reads what the
//     other is writing;
//   - to end, the tool sets stop and the request event; the child ends the
//     gauge's life (kill, module deinit, unload) and its process.
// A fault or a hang of the module is reported through the child's record
// (child_protocol.h), not here.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

namespace gaugebench {

inline constexpr int channel_largest_side = 2048;
inline constexpr int channel_variables = 256;
inline constexpr int channel_areas = 1024;

enum ChannelState : LONG {
    channel_opening = 0,
    channel_ready = 1,
    channel_refused = 2, // the module cannot be shown: message says why
};

struct ChannelArea {
    uint32_t help_id, event_id, mouse_flags;
    int32_t cursor, group, area;
};

struct ChannelHeader {
    // Written by the child first of all, so that the tool can wait for its
    // end without asking again and again.
    volatile DWORD process_id;
    // Written by the child once, before state turns channel_ready.
    volatile LONG state;
    LONG width, height;
    LONG gauge_index;                   // the gauge's place in the module's list, from 0
    char name[256];                     // the gauge's name, ANSI
    char message[2048];                 // with channel_refused
    LONG gauge_lacking;                 // with channel_refused: the module opened, but
                                        // holds no gauge of the name the tool gave
    LONG variable_count;
    uint32_t variables[channel_variables];
    LONG area_count;                    // hits, the first being "nothing"
    ChannelArea areas[channel_areas];
    // Written by the tool.
    volatile LONG requested;
    volatile LONG stop;
    double values[channel_variables];   // for variables[i]
    // Written by the child.
    volatile LONG finished;
    volatile LONG picture_serial;
    char answers[8192];                 // what the callbacks answered, one "KIND VAR WORDS" a line
    // Written by the child every few frames: what its process holds and
    // what the module's frames added (the GDI, USER, handle and KB counts,
    // in that order), and a line "RULE: WHAT" for each resource that grows
    // frame after frame.
    volatile LONG counted_frames;
    LONG process_counts[4];
    LONG module_counts[4];
    char resource_findings[1024];
    // Then width * height area numbers (int16_t, an index into areas), then
    // width * height pixels (uint32_t, 0x00RRGGBB, rows from the top).
};

class FrameChannel {
public:
    FrameChannel() = default;
    ~FrameChannel();
    FrameChannel(const FrameChannel &) = delete;
    FrameChannel &operator=(const FrameChannel &) = delete;

    // The tool's side: a new channel under a fresh name.
    bool create(std::string &why);
    // The child's side.
    bool open(const std::string &name, std::string &why);
    const std::string &name() const { return name_; }

    ChannelHeader &header() const { return *header_; }
    int16_t *area_map() const;
    uint32_t *pixels() const;

    // The tool asks for a frame or the end; the child waits for either.
    void wake_child() const { SetEvent(request_); }
    bool wait_for_tool(DWORD ms) const { return WaitForSingleObject(request_, ms) == WAIT_OBJECT_0; }
    // The child has written something new; the tool waits for it (or for
    // the child's end, which the tool's side signals itself).
    void wake_tool() const { SetEvent(answer_); }
    void wait_for_child(DWORD ms) const { WaitForSingleObject(answer_, ms); }

private:
    bool map(std::string &why);
    std::string name_;
    HANDLE mapping_ = nullptr;
    HANDLE request_ = nullptr;
    HANDLE answer_ = nullptr;
    ChannelHeader *header_ = nullptr;
};

} // namespace gaugebench
