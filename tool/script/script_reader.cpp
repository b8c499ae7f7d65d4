// A script's lines as words (a double-quoted word may hold spaces, \" and \\),
// each line checked and turned into one step.
#include <stdlib.h>

#include <sstream>

#include "picture.h"
#include "script_runner.h"
#include "user_files.h"
#include "variable_values.h"

namespace gaugebench {

namespace {

// Fills two lists in step: quoted[n] tells whether words[n] stood in quotes, which read_step needs
// to tell "12" from 12. The line expect text 0x6A "a b" # x gives four words, the last one quoted.
bool split_words(const std::string &line, std::vector<std::string> &words, std::vector<bool> &quoted,
                 std::string &why) {
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so lines ending in CR LF read the same as lines
        // ending in LF.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            // Reached just where a word would begin, so a # inside an unquoted word, as in a#b,
            // belongs to the word.
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            std::string word;
            for (++i;; ++i) {
                if (i >= line.size()) {
                    why = "a quoted text has no closing quote";
                    return false;
                }
                if (line[i] == '"')
                    break;
                // The character after a backslash is taken as it is, so \" does not end the word,
                // and \n gives a plain n.
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                word += line[i];
            }
            // Steps over the closing quote. No blank is needed after it: "a"b gives the two words
            // a and b. An empty pair of quotes still gives a word, an empty one.
            ++i;
            words.push_back(word);
            quoted.push_back(true);
        } else {
            const size_t end = line.find_first_of(" \t\r", i);
            words.push_back(line.substr(i, end - i));
            quoted.push_back(false);
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return true;
}

// Returns false in every case, so that a caller can set the reason and fail in one return
// statement.
bool bad(std::string &why, const std::string &what) {
    why = "bad argument: " + what;
    return false;
}

// Needs at least one word, as w[0] is read unchecked; read_script skips lines without words. Each
// branch checks the word count before it reads further words, and fills just the fields its kind
// uses.
bool read_step(const std::vector<std::string> &w, const std::vector<bool> &quoted, ScriptStep &step,
               std::string &why) {
    const std::string &command = w[0];
    std::string reason;
    if (command == "set") {
        step.kind = ScriptStep::set;
        if (w.size() != 3)
            return bad(why, "set takes VAR VALUE");
        if (!parse_variable_id(w[1], step.variable, reason) ||
            !parse_variable_value(w[2], step.value, reason))
            return bad(why, reason);
        return true;
    }
    if (command == "click") {
        step.kind = ScriptStep::click;
        if (w.size() != 3 || !parse_whole_number(w[1], -100000, 100000, step.x) ||
            !parse_whole_number(w[2], -100000, 100000, step.y))
            return bad(why, "click takes X Y, two whole numbers");
        return true;
    }
    if (command == "draw") {
        step.kind = ScriptStep::draw;
        if (w.size() == 2 || (w.size() == 4 && w[2] == "--scale")) {
            step.text = w[1];
            if (w.size() == 4 && !parse_whole_number(w[3], 1, largest_scale, step.scale))
                return bad(why, scale_range_text());
            return true;
        }
        return bad(why, "draw takes FILE.png [--scale N]");
    }
    if (command != "expect") {
        why = "unknown command \"" + command + "\"";
        return false;
    }
    // A lone expect leaves this empty, matches no kind and ends at the last message.
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "event") {
        step.kind = ScriptStep::expect_event;
        if (w.size() != 3)
            return bad(why, "expect event takes an event id or none");
        // An id of 0 is refused, since 0 stands for no event; the word none leaves step.event as
        // read_script set it up.
        if (w[2] != "none" && (!parse_variable_id(w[2], step.event, reason) || step.event == 0))
            return bad(why, "\"" + w[2] + "\" is not an event id (hex like 0x10106, decimal, or none)");
        return true;
    }
    if (what == "text") {
        step.kind = ScriptStep::expect_text;
        if (w.size() != 4 || !quoted[3])
            return bad(why, "expect text takes VAR \"TEXT\"");
        if (!parse_variable_id(w[2], step.variable, reason))
            return bad(why, reason);
        step.text = w[3];
        return true;
    }
    if (what == "lamp") {
        step.kind = ScriptStep::expect_lamp;
        if (w.size() != 4 || (w[3] != "on" && w[3] != "off"))
            return bad(why, "expect lamp takes VAR on|off");
        if (!parse_variable_id(w[2], step.variable, reason))
            return bad(why, reason);
        step.on = w[3] == "on";
        return true;
    }
    return bad(why, "expect takes event, text or lamp");
}

} // namespace

// Stops at the first bad line, with its number in `why`; the steps read before that line stay in
// `steps`, so a caller must not play them after a false.
bool read_script(const std::string &path, std::vector<ScriptStep> &steps, std::string &why) {
    std::string bytes;
    if (!read_file(path, bytes, why))
        return false;
    std::istringstream file(bytes);
    std::string line;
    // Blank and comment lines make no step but are counted, so step.line matches what an editor
    // shows.
    for (int number = 1; std::getline(file, line); ++number) {
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string reason;
        ScriptStep step = {};
        step.line = number;
        if (!split_words(line, words, quoted, reason) ||
            (!words.empty() && !read_step(words, quoted, step, reason))) {
            why = path + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        if (!words.empty())
            steps.push_back(step);
    }
    return true;
}

} // namespace gaugebench
