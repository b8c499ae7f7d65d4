// Text in an XML document the tool writes (the JUnit report): the five
// characters XML reserves as entities, and control characters, which XML 1.0
// cannot hold, as "?".
#pragma once

#include <string>

namespace gaugebench {

// UTF-8 text escaped for an attribute value or element content.
std::string xml_text(const std::string &utf8);

} // namespace gaugebench
