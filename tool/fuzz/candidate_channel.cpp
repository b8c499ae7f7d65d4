// The candidate channel's page and events, made by the tool under a name
// that no other process uses, opened by each child.
#include "candidate_channel.h"

#include "temporary_files.h"
#include "user_files.h"
#include "wide_text.h"

namespace gaugebench {

const char candidate_separator[] = "# candidate";

namespace {

std::wstring event_name(const std::string &name, const std::string &which) { return widen(name + "." + which); }

} // namespace

CandidateChannel::~CandidateChannel() {
    if (own_slot_ < 0 && !files_.empty())
        DeleteFileW(system_path(files_).c_str());
    if (page_)
        UnmapViewOfFile(page_);
    if (mapping_)
        CloseHandle(mapping_);
    if (answered_)
        CloseHandle(answered_);
    for (HANDLE wake : wake_)
        if (wake)
            CloseHandle(wake);
}

bool CandidateChannel::map(std::string &why) {
    page_ = mapping_ ? static_cast<CandidatePage *>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(CandidatePage)))
                     : nullptr;
    bool events = answered_ != nullptr;
    for (int slot = 0; slot < slots_; ++slot)
        events = events && (wake_[slot] || (own_slot_ >= 0 && slot != own_slot_));
    if (!page_ || !events) {
        why = "cannot share the candidate channel " + name_ + ": Windows error " + std::to_string(GetLastError());
        return false;
    }
    return true;
}

bool CandidateChannel::create(int slots, int players, std::string &why) {
    static LONG made = 0;
    name_ = "Local\\gaugebench.shrink." + std::to_string(GetCurrentProcessId()) + "." +
            std::to_string(InterlockedIncrement(&made)) + "." + std::to_string(GetTickCount());
    // The batches' files are named after a temporary file of the tool's.
    files_ = temporary_file_path(L"gbc");
    if (files_.empty()) {
        why = "cannot make a temporary file for the candidates of the shrinking";
        return false;
    }
    slots_ = slots;
    own_slot_ = -1;
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(sizeof(CandidatePage)),
                                  widen(name_).c_str());
    answered_ = CreateEventW(nullptr, FALSE, FALSE, event_name(name_, "answered").c_str());
    for (int slot = 0; slot < slots; ++slot)
        wake_[slot] = CreateEventW(nullptr, FALSE, FALSE, event_name(name_, "wake" + std::to_string(slot)).c_str());
    if (!map(why))
        return false;
    page_->count = 0;
    page_->first_shown = 0;
    page_->most_players = players;
    for (int slot = 0; slot < candidate_slots; ++slot)
        page_->playing[slot] = no_candidate;
    return true;
}

bool CandidateChannel::open(const std::string &name, const std::string &files, int slot, std::string &why) {
    name_ = name;
    files_ = files;
    if (slot < 0 || slot >= candidate_slots) {
        why = "no slot " + std::to_string(slot) + " in the candidate channel";
        return false;
    }
    mapping_ = OpenFileMappingW(FILE_MAP_WRITE, FALSE, widen(name_).c_str());
    answered_ = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name(name_, "answered").c_str());
    slots_ = slot + 1;
    own_slot_ = slot;
    wake_[slot] = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE,
                             event_name(name_, "wake" + std::to_string(slot)).c_str());
    return map(why);
}

std::string CandidateChannel::batch_file(LONG batch) const { return files_ + "." + std::to_string(batch); }

void CandidateChannel::wake_all() const {
    for (int slot = 0; slot < slots_; ++slot)
        if (wake_[slot])
            SetEvent(wake_[slot]);
}

} // namespace gaugebench
