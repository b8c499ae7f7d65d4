// Whether a text is exactly one well-formed JSON value (RFC 8259 grammar).
#pragma once

#include <string>

bool is_one_json_document(const std::string &text);
