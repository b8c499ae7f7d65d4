#include "followed_table.h"

#include "text_format.h"
#include "user_files.h"

namespace gaugebench {

void FollowedTable::start() {
    watch_.take();
    if (!choice_.path.empty() && file_exists(choice_.path))
        read(false);
}

bool FollowedTable::look() {
    // A table removed and left so cannot be used either.
    if (choice_.path.empty() || !watch_.settled_change(true))
        return false;
    watch_.take();
    read(true);
    return true;
}

void FollowedTable::read(bool again) {
    std::string why;
    Simulation table;
    has_table_ = table.load(choice_.path, why, choice_.shown_as);
    if (has_table_) {
        table_ = table;
        problem_.clear();
        if (!again)
            return;
        news_ = choice_.shown_as + ": read again";
    } else {
        problem_ = why;
        news_ = why;
    }
    ++news_serial_;
}

std::string FollowedTable::send(uint32_t event, VariableValues &values) const {
    const std::string id = hex(event);
    if (!problem_.empty())
        return "event " + id + " changes nothing: the simulation table cannot be used: " + problem_;
    if (!has_table_)
        return "event " + id + ": no simulation table for this module";
    if (!table_.apply(event, values))
        return "event " + id + ": the simulation table has no rule for it";
    return "event " + id + " sent";
}

} // namespace gaugebench
