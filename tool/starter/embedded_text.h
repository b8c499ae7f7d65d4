// A text file compiled into the program: its file name and its bytes. Lists
// of them end with a null name.
#pragma once

namespace gaugebench {

struct EmbeddedText {
    const char *name;
    const char *text;
};

} // namespace gaugebench
