// The channels' shared memory and events, made by the tool under names that
// no other process or channel uses, opened by the child.
#include "frame_channel.h"

#include <string.h>

#include <algorithm>

#include "wide_text.h"

namespace gaugebench {

namespace {

constexpr size_t frame_channel_bytes =
    sizeof(ChannelHeader) +
    size_t(channel_largest_side) * channel_largest_side * (sizeof(int16_t) + sizeof(uint32_t));

std::wstring event_name(const std::string &name, const char *which) {
    return widen(name + "." + which);
}

std::string windows_error(const std::string &name) {
    return "cannot share the frame channel " + name + ": Windows error " + std::to_string(GetLastError());
}

} // namespace

void copy_channel_text(char *out, size_t size, const std::string &text) {
    const size_t length = std::min(size - 1, text.size());
    memcpy(out, text.data(), length);
    out[length] = 0;
}

SharedMemory::~SharedMemory() {
    if (view_)
        UnmapViewOfFile(view_);
    if (mapping_)
        CloseHandle(mapping_);
}

bool SharedMemory::map(size_t bytes, std::string &why) {
    view_ = mapping_ ? MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, bytes) : nullptr;
    if (!view_) {
        why = windows_error(name_);
        return false;
    }
    return true;
}

bool SharedMemory::create(size_t bytes, std::string &why) {
    static LONG made = 0;
    name_ = "Local\\gaugebench.view." + std::to_string(GetCurrentProcessId()) + "." +
            std::to_string(InterlockedIncrement(&made)) + "." + std::to_string(GetTickCount());
    // Pages of the system's paging file: given on first touch, so the
    // picture's reserve for the largest gauge costs nothing until used.
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(bytes),
                                  widen(name_).c_str());
    return map(bytes, why);
}

bool SharedMemory::open(const std::string &name, size_t bytes, std::string &why) {
    name_ = name;
    mapping_ = OpenFileMappingW(FILE_MAP_WRITE, FALSE, widen(name_).c_str());
    return map(bytes, why);
}

bool FrameChannel::create(std::string &why) { return memory_.create(frame_channel_bytes, why); }

bool FrameChannel::open(const std::string &name, std::string &why) {
    return memory_.open(name, frame_channel_bytes, why);
}

int16_t *FrameChannel::area_map() const {
    return reinterpret_cast<int16_t *>(static_cast<char *>(memory_.bytes()) + sizeof(ChannelHeader));
}

uint32_t *FrameChannel::pixels() const {
    return reinterpret_cast<uint32_t *>(area_map() + size_t(channel_largest_side) * channel_largest_side);
}

ModuleDoor::~ModuleDoor() {
    if (request_)
        CloseHandle(request_);
    if (answer_)
        CloseHandle(answer_);
}

bool ModuleDoor::events(bool make, std::string &why) {
    const std::wstring request = event_name(name(), "request"), answer = event_name(name(), "answer");
    request_ = make ? CreateEventW(nullptr, FALSE, FALSE, request.c_str())
                    : OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, request.c_str());
    answer_ = make ? CreateEventW(nullptr, FALSE, FALSE, answer.c_str())
                   : OpenEventW(EVENT_MODIFY_STATE, FALSE, answer.c_str());
    if (!request_ || !answer_) {
        why = windows_error(name());
        return false;
    }
    return true;
}

bool ModuleDoor::create(std::string &why) {
    return memory_.create(sizeof(DoorHeader), why) && events(true, why);
}

bool ModuleDoor::open(const std::string &name, std::string &why) {
    return memory_.open(name, sizeof(DoorHeader), why) && events(false, why);
}

} // namespace gaugebench
