// Whether a text is exactly one well-formed JSON value (RFC 8259 grammar),
// and what its strings say.
#pragma once

#include <string>
#include <vector>

bool is_one_json_document(const std::string &text);

// The same, and every string of the document (keys too), decoded to UTF-8,
// in the order they stand.
bool json_strings(const std::string &text, std::vector<std::string> &strings);
