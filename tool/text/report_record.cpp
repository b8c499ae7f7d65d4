/*
 * Makes a record's JSON object and its text lines from the same list of fields.
 */
#include "report_record.h"

#include "json_text.h"

namespace gaugebench {

std::string json_object(const RecordDescription &record) {
    std::string out = "{";
    for (size_t i = 0; i < record.size(); ++i)
        out += (i ? ", " : "") + json_string(record[i].key) + ": " + record[i].json;
    return out + "}";
}

std::vector<std::string> text_lines(const RecordDescription &record) {
    std::vector<std::string> lines;
    for (const ReportField &field : record) {
        // A negative line keeps the field out of the text.
        if (field.line < 0)
            continue;
        if (lines.size() <= size_t(field.line))
            lines.resize(size_t(field.line) + 1);
        lines[size_t(field.line)] += field.text;
    }
    std::vector<std::string> shown;
    for (std::string &line : lines)
        if (!line.empty())
            shown.push_back(std::move(line));
    return shown;
}

} // namespace gaugebench
