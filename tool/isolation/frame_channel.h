// The shared memory between view's window and the child that runs one
// module's frames. The child is one for every gauge of the module that the
// view shows, as the host loads a module once: the module's door (one per
// child) carries the load, the gauges asked for, the end and the child's
// counts, with an event to wake either side; each gauge has a frame channel
// of its own, with its facts once it is up, the values of each frame asked
// for and each picture drawn.
//
// The tool makes the door under a name of its own and gives the name to
// the child. Then:
//   - the child writes its process id into the door, loads the module and
//     sets the door's state to channel_ready (or channel_refused, the reason
//     in message), waking the tool after the id and after the state;
//   - for each gauge, the tool makes a frame channel, writes its name and
//     the gauge into the door and adds one to gauges_asked; the child opens
//     that gauge, writes its name, size, variables, mouse areas and the area
//     at every pixel into the gauge's channel and sets the channel's state
//     to channel_ready (channel_refused with why, or channel_shown_already
//     for a gauge of the module the child shows already, at gauge_index),
//     then sets gauges_answered to gauges_asked and wakes the tool;
//   - for each frame of a gauge the tool writes the values into its channel,
//     adds one to its requested and wakes the child; the child runs the
//     frame of every gauge asked, writes the picture when it changed (adding
//     one to picture_serial) and the callbacks' answers, sets finished to
//     requested and wakes the tool. The tool, which takes a finished frame
//     at its own tick and waits for one only while a build comes up, reads a
//     picture only while its finished equals its requested, so neither side
//     reads what the other is writing;
//   - to end, the tool sets the door's stop and wakes the child; the child
//     ends every gauge's life (kill, then module deinit and unload) and its
//     process.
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
    channel_refused = 2,       // the module or gauge cannot be shown: message says why
    channel_shown_already = 3, // a gauge's channel: the child shows that gauge already
};

struct ChannelArea {
    uint32_t help_id, event_id, mouse_flags;
    int32_t cursor, group, area;
};

// One gauge's channel.
struct ChannelHeader {
    // Written by the child once, before state leaves channel_opening.
    volatile LONG state;
    LONG width, height;
    LONG gauge_index;                   // the gauge's place in the module's list, from 0
    char name[256];                     // the gauge's name, ANSI
    char message[2048];                 // with channel_refused
    LONG gauge_lacking;                 // with channel_refused: the module holds no gauge
                                        // of the name the tool gave
    LONG variable_count;
    uint32_t variables[channel_variables];
    LONG area_count;                    // hits, the first being "nothing"
    ChannelArea areas[channel_areas];
    // Written by the tool.
    volatile LONG requested;
    double values[channel_variables];   // for variables[i]
    // Written by the child.
    volatile LONG finished;
    volatile LONG picture_serial;
    char answers[8192];                 // what the callbacks answered, one "KIND VAR WORDS" a line
    // Then width * height area numbers (int16_t, an index into areas), then
    // width * height pixels (uint32_t, 0x00RRGGBB, rows from the top).
};

// The module's door.
struct DoorHeader {
    // Written by the child first of all, so that the tool can wait for its
    // end without asking again and again.
    volatile DWORD process_id;
    // Written by the child once the module is loaded, or cannot be.
    volatile LONG state;
    char message[2048];                 // with channel_refused
    // The gauge asked for, written by the tool: as a panel line names it
    // (placed), else the one --gauge chose; and the channel to show it in.
    LONG placed;
    char gauge[256];
    char gauge_channel[128];
    volatile LONG gauges_asked;         // the tool's
    volatile LONG gauges_answered;      // the child's
    volatile LONG stop;                 // the tool's
    // Written by the child every few frames: what its process holds and
    // what the module's frames added (the GDI, USER, handle and KB counts,
    // in that order), and a line "RULE: WHAT" for each resource that grows
    // frame after frame.
    volatile LONG counted_frames;
    LONG process_counts[4];
    LONG module_counts[4];
    char resource_findings[1024];
};

// Text into a fixed field of a channel, cut to fit and ended.
void copy_channel_text(char *out, size_t size, const std::string &text);

// Shared memory under a name, made by the tool and opened by the child.
class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory();
    SharedMemory(const SharedMemory &) = delete;
    SharedMemory &operator=(const SharedMemory &) = delete;

    // The tool's side: new memory under a fresh name.
    bool create(size_t bytes, std::string &why);
    // The child's side.
    bool open(const std::string &name, size_t bytes, std::string &why);
    const std::string &name() const { return name_; }
    void *bytes() const { return view_; }

private:
    bool map(size_t bytes, std::string &why);
    std::string name_;
    HANDLE mapping_ = nullptr;
    void *view_ = nullptr;
};

// One gauge's frame channel.
class FrameChannel {
public:
    bool create(std::string &why);
    bool open(const std::string &name, std::string &why);
    const std::string &name() const { return memory_.name(); }

    ChannelHeader &header() const { return *static_cast<ChannelHeader *>(memory_.bytes()); }
    int16_t *area_map() const;
    uint32_t *pixels() const;

private:
    SharedMemory memory_;
};

// The module's door, with the events that wake either side.
class ModuleDoor {
public:
    ModuleDoor() = default;
    ~ModuleDoor();
    ModuleDoor(const ModuleDoor &) = delete;
    ModuleDoor &operator=(const ModuleDoor &) = delete;

    bool create(std::string &why);
    bool open(const std::string &name, std::string &why);
    const std::string &name() const { return memory_.name(); }
    DoorHeader &header() const { return *static_cast<DoorHeader *>(memory_.bytes()); }

    // The tool asks for a gauge, a frame or the end; the child waits for any.
    void wake_child() const { SetEvent(request_); }
    bool wait_for_tool(DWORD ms) const { return WaitForSingleObject(request_, ms) == WAIT_OBJECT_0; }
    // The child has written something new; the tool waits for it (or for
    // the child's end, which the tool's side signals itself).
    void wake_tool() const { SetEvent(answer_); }
    void wait_for_child(DWORD ms) const { WaitForSingleObject(answer_, ms); }

private:
    bool events(bool make, std::string &why);
    SharedMemory memory_;
    HANDLE request_ = nullptr;
    HANDLE answer_ = nullptr;
};

} // namespace gaugebench
