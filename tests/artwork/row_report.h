// Gathers the mismatching pixels of one row into runs that share what was
// expected and what was seen: "x 58-105: expected 6, saw 0".
#pragma once

#include <string>

namespace artwork {

class RowReport {
public:
    void add(int x, const std::string &expected, int seen);
    bool empty() const { return text_.empty() && !open_; }
    std::string text();

private:
    void close();
    bool open_ = false;
    int first_ = 0, last_ = 0, seen_ = 0;
    std::string expected_;
    std::string text_;
};

} // namespace artwork
