// The frame channel's shared memory and events, made by the tool under a
// name that no other process or channel uses, opened by the child.
#include "frame_channel.h"

#include "wide_text.h"

namespace gaugebench {

namespace {

constexpr size_t channel_bytes =
    sizeof(ChannelHeader) +
    size_t(channel_largest_side) * channel_largest_side * (sizeof(int16_t) + sizeof(uint32_t));

std::wstring event_name(const std::string &name, const char *which) {
    return widen(name + "." + which);
}

} // namespace

FrameChannel::~FrameChannel() {
    if (header_)
        UnmapViewOfFile(header_);
    if (mapping_)
        CloseHandle(mapping_);
    if (request_)
        CloseHandle(request_);
    if (answer_)
        CloseHandle(answer_);
}

bool FrameChannel::map(std::string &why) {
    header_ = mapping_ ? static_cast<ChannelHeader *>(
                             MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, channel_bytes))
                       : nullptr;
    if (!header_ || !request_ || !answer_) {
        why = "cannot share the frame channel " + name_ + ": Windows error " +
              std::to_string(GetLastError());
        return false;
    }
    return true;
}

bool FrameChannel::create(std::string &why) {
    static LONG made = 0;
    name_ = "Local\\gaugebench.view." + std::to_string(GetCurrentProcessId()) + "." +
            std::to_string(InterlockedIncrement(&made)) + "." + std::to_string(GetTickCount());
    // Pages of the system's paging file: given on first touch, so the
    // picture's reserve for the largest gauge costs nothing until used.
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  DWORD(channel_bytes), widen(name_).c_str());
    request_ = CreateEventW(nullptr, FALSE, FALSE, event_name(name_, "request").c_str());
    answer_ = CreateEventW(nullptr, FALSE, FALSE, event_name(name_, "answer").c_str());
    return map(why);
}

bool FrameChannel::open(const std::string &name, std::string &why) {
    name_ = name;
    mapping_ = OpenFileMappingW(FILE_MAP_WRITE, FALSE, widen(name_).c_str());
    request_ = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, event_name(name_, "request").c_str());
    answer_ = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name(name_, "answer").c_str());
    return map(why);
}

int16_t *FrameChannel::area_map() const {
    return reinterpret_cast<int16_t *>(reinterpret_cast<char *>(header_) + sizeof(ChannelHeader));
}

uint32_t *FrameChannel::pixels() const {
    return reinterpret_cast<uint32_t *>(area_map() +
                                        size_t(channel_largest_side) * channel_largest_side);
}

} // namespace gaugebench
