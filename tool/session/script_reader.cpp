// A script's lines as words (a double-quoted word may hold spaces, \" and \\),
// each line checked and turned into one step; every bad line is reported.
#include "script_reader.h"

#include <stdlib.h>
#include <string.h>

#include <sstream>

#include "picture.h"
#include "rules.h"
#include "device_names.h"
#include "user_files.h"
#include "variable_values.h"

namespace gaugebench {

namespace {

// Cuts the line at blanks, with quoted[i] telling whether words[i] stood in double quotes. A '#'
// or a quote has its special meaning only where a word begins, so a#b is one plain word. A line
// that is blank or only a comment returns true with no words.
bool split_words(const std::string &line, std::vector<std::string> &words, std::vector<bool> &quoted,
                 std::string &why) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            std::string word;
            // Nothing but a closing quote ends this loop well, so blanks and '#' inside become
            // part of the word, and "" gives an empty word that still counts as an argument.
            for (++i;; ++i) {
                if (i >= line.size()) {
                    why = "a quoted text has no closing quote";
                    return false;
                }
                if (line[i] == '"')
                    break;
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                word += line[i];
            }
            ++i;
            words.push_back(word);
            quoted.push_back(true);
        } else {
            // Without a further blank, end is npos; substr then clips to the rest of the line, and
            // i is moved to the line's size to end the outer loop.
            const size_t end = line.find_first_of(" \t\r", i);
            words.push_back(line.substr(i, end - i));
            quoted.push_back(false);
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return true;
}

// Returns false every time, so that a caller can set the message and fail in one return statement.
bool bad(std::string &why, const std::string &what) {
    why = "bad argument: " + what;
    return false;
}

// Reads w[1] and w[2] unchecked, so callers test the number of words first.
bool read_position(const std::vector<std::string> &w, SessionStep &step) {
    return parse_whole_number(w[1], -100000, 100000, step.x) &&
           parse_whole_number(w[2], -100000, 100000, step.y);
}

// An event or help id, or none (0).
bool read_id(const std::string &word, uint32_t &id) {
    std::string reason;
    if (word == "none") {
        id = 0;
        return true;
    }
    // A written 0 is refused, which leaves "none" as the one way to get the id 0 that stands for
    // no event or no help.
    return parse_variable_id(word, id, reason) && id != 0;
}

std::string expect_words() { return "event, help, cursor, picture" + element_expect_words(); }

bool read_expect(const std::vector<std::string> &w, const std::vector<bool> &quoted, SessionStep &step,
                 std::string &why) {
    // A bare "expect" gives an empty word here, matches none of the fixed names and goes on to the
    // element lookup below.
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "event" || what == "help") {
        // The kind is set before the arguments are checked, so after a false return the step is
        // partly filled and must not be used.
        step.kind = what == "event" ? SessionStep::expect_event : SessionStep::expect_help;
        if (w.size() != 3 || !read_id(w[2], step.id))
            return bad(why, "expect " + what + " takes an " + what +
                                " id (hex like 0x10106, decimal) or none");
        return true;
    }
    if (what == "cursor") {
        step.kind = SessionStep::expect_cursor;
        if (w.size() != 3 || !parse_whole_number(w[2], -1, 0x7FFFFFFF, step.cursor))
            return bad(why, "expect cursor takes a cursor number (-1 for none)");
        return true;
    }
    if (what == "picture") {
        step.kind = SessionStep::expect_picture;
        if (w.size() != 3)
            return bad(why, "expect picture takes FILE.png");
        step.file = w[2];
        return true;
    }
    step.kind = SessionStep::expect_element;
    // Words that are not built in above are looked up among the element kinds. The row found
    // supplies both the usage text and the reader of the wanted answer, so it has to be known
    // before the other words are checked.
    step.element = element_kind_expected_as(what);
    if (!step.element)
        return bad(why, "expect takes " + expect_words());
    const std::string usage = "expect " + what + " takes " + step.element->expect_usage;
    std::string reason;
    // The count comes first because w[3] and quoted[3] exist only with four words. The wanted
    // answer is checked before the variable, so a line with both wrong reports the usage.
    if (w.size() != 4 || !step.element->read_wanted(w[3], quoted[3], step.wanted))
        return bad(why, usage);
    if (!parse_variable_id(w[2], step.variable, reason))
        return bad(why, reason);
    return true;
}

// Needs at least one word. Each command checks its number of words before it reads them by index,
// an order to keep when a command is added.
bool read_step(const std::vector<std::string> &w, const std::vector<bool> &quoted, SessionStep &step,
               std::string &why) {
    const std::string &command = w[0];
    std::string reason;
    if (command == "set") {
        step.kind = SessionStep::set;
        if (w.size() != 3)
            return bad(why, "set takes VAR VALUE");
        // The test stops at the first argument that fails, so reason describes that one: the
        // variable before the value.
        if (!parse_variable_id(w[1], step.variable, reason) ||
            !parse_variable_value(w[2], step.value, reason))
            return bad(why, reason);
        return true;
    }
    if (command == "click") {
        step.kind = SessionStep::click;
        if (w.size() != 3 || !read_position(w, step))
            return bad(why, "click takes X Y, two whole numbers");
        return true;
    }
    if (command == "hold") {
        step.kind = SessionStep::hold;
        if (w.size() != 4 || !read_position(w, step) ||
            !parse_whole_number(w[3], 1, 100000, step.frames))
            return bad(why, "hold takes X Y FRAMES, whole numbers, FRAMES from 1 to 100000");
        return true;
    }
    if (command == "draw") {
        step.kind = SessionStep::draw;
        // Two words leave the scale at its default of 1, four need --scale in third place. "draw
        // a.png --scale" has three words and so gets the usage message below.
        if (w.size() == 2 || (w.size() == 4 && w[2] == "--scale")) {
            step.file = w[1];
            if (w.size() == 4 && !parse_whole_number(w[3], 1, largest_scale, step.scale))
                return bad(why, scale_range_text());
            // Refused before the session plays, in the words of a file that cannot be written.
            if (!output_file_name_fits(step.file, why))
                return false;
            return true;
        }
        return bad(why, "draw takes FILE.png [--scale N]");
    }
    if (command == "gauge") {
        step.kind = SessionStep::switch_gauge;
        if (w.size() != 2)
            return bad(why, "gauge takes NAME, as the panel line gives it or a gauge of the module");
        step.gauge = w[1];
        return true;
    }
    if (command == "simulation") {
        step.kind = SessionStep::use_simulation;
        if (w.size() != 2)
            return bad(why, "simulation takes FILE (on a panel NAME=FILE)");
        step.file = w[1];
        return true;
    }
    if (command == "expect")
        return read_expect(w, quoted, step, why);
    why = "unknown command \"" + command + "\"";
    return false;
}

// The line without its comment and the spaces around it.
std::string as_written(const std::string &line) {
    // Tracks the quotes so that a '#' inside them is kept: draw "a #1.png" # note is cut at the
    // second '#' and gives draw "a #1.png".
    bool in_quotes = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && in_quotes)
            ++i;
        else if (line[i] == '"')
            in_quotes = !in_quotes;
        else if (line[i] == '#' && !in_quotes && (i == 0 || strchr(" \t\r", line[i - 1]))) {
            end = i;
            break;
        }
    }
    const size_t first = line.find_first_not_of(" \t\r");
    // In "  click 3 4 # go" the comment starts at 12, so the search runs back from 11 and finds
    // the 4 at 10; with first at 2 the result is the 9 characters "click 3 4". An end of 0 is kept
    // from wrapping round to a huge index.
    const size_t last = line.find_last_not_of(" \t\r", end ? end - 1 : 0);
    return first == std::string::npos || first >= end ? "" : line.substr(first, last - first + 1);
}

} // namespace

bool read_script_line(const std::string &line, SessionStep &step, std::string &why) {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    // Callers tell a bad line from one without a step by whether why is empty, so text left from
    // an earlier line has to go first.
    why.clear();
    step = SessionStep{};
    // The order matters: a failed split has set why, an empty word list returns with why still
    // empty, and read_step may only be called once there is a first word.
    if (!split_words(line, words, quoted, why) || words.empty() || !read_step(words, quoted, step, why))
        return false;
    step.command = as_written(line);
    return true;
}

// Appends to steps and errors without clearing them. Steps of good lines are added even when other
// lines are bad, so a caller must heed the result before playing them. Empty text is a valid
// script of no steps.
bool read_script_text(const std::string &text, const std::string &name, std::vector<SessionStep> &steps,
                      std::vector<std::string> &errors) {
    std::istringstream file(text);
    std::string line;
    bool read = true;
    // Blank and comment lines are counted too, so the numbers match the file. The '\r' of a CRLF
    // line stays in the text and is treated as a blank by the word splitter.
    for (int number = 1; std::getline(file, line); ++number) {
        SessionStep step;
        std::string why;
        if (read_script_line(line, step, why)) {
            // Set after the call, since read_script_line resets the whole step.
            step.line = number;
            steps.push_back(step);
        } else if (!why.empty()) {
            errors.push_back(name + ":" + std::to_string(number) + ": " + why);
            read = false;
        }
    }
    return read;
}

bool read_script(const std::string &path, std::vector<SessionStep> &steps, std::vector<std::string> &errors) {
    std::string bytes, why;
    if (!read_file(path, bytes, why)) {
        // No line number here, as no line was read; the path also serves as the script's name in
        // the errors of the call below.
        errors.push_back(why + bench::rule_tag("file-unreadable"));
        return false;
    }
    return read_script_text(bytes, path, steps, errors);
}

} // namespace gaugebench
