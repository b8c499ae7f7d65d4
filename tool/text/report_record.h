// One description of a record that both reports are made from: each fact is
// one field that carries its JSON member and its words in the text report,
// so that the two cannot say different things.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

struct ReportField {
    std::string key;   // the JSON member's name
    std::string json;  // its value, as JSON
    int line = 0;      // the text line of the record it goes on: 0 the first
    std::string text;  // its words there, with what joins them to the words before; empty: JSON only
};

using RecordDescription = std::vector<ReportField>;

// {"key": value, ...} in the fields' order.
std::string json_object(const RecordDescription &record);
// The record's text lines, each field's words on its line in the fields'
// order; a line without words is left out.
std::vector<std::string> text_lines(const RecordDescription &record);

} // namespace gaugebench
