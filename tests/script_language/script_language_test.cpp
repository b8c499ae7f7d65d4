// The one script language of run, fuzz and view --record: each kind of step
// written as its line and read back as the same step; the number text; the
// host's repeat counted from frames and back; what the reader refuses; the
// set lines a recording starts with.
#include <windows.h>

#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "check.h"
#include "element_kinds.h"
#include "json_text.h"
#include "number_text.h"
#include "press_repeat.h"
#include "rules.h"
#include "script_reader.h"
#include "script_writer.h"
#include "script_relative_path.h"
#include "session_recorder.h"
#include "user_files.h"

using namespace gaugebench;

namespace {

// The exact text a step must be written as. The same text must read back as an equal step, so each
// row tests the writer and the reader together.
struct Written {
    SessionStep step;
    const char *line;
};

// Every field but the kind keeps the value SessionStep starts with. The builders below set just
// the fields their kind of step carries, and the rest must match what the reader leaves alone if
// same_as looks at them.
SessionStep step(SessionStep::Kind kind) {
    SessionStep s;
    s.kind = kind;
    return s;
}
SessionStep set(uint32_t variable, double value) {
    SessionStep s = step(SessionStep::set);
    s.variable = variable;
    s.value = value;
    return s;
}
// A click passes no frames and so gets 1. A hold gives its count, which the line then carries as
// its third number.
SessionStep press(SessionStep::Kind kind, int x, int y, int frames = 1) {
    SessionStep s = step(kind);
    s.x = x;
    s.y = y;
    s.frames = frames;
    return s;
}
// An id of 0 is written as the word none rather than as 0x0, for both events and help.
SessionStep with_id(SessionStep::Kind kind, uint32_t id) {
    SessionStep s = step(kind);
    s.id = id;
    return s;
}
SessionStep cursor(int n) {
    SessionStep s = step(SessionStep::expect_cursor);
    s.cursor = n;
    return s;
}
// Lamp and text are one kind of step, told apart by the element looked up from the word. The
// wanted text is held as it stands in the script: on or off for a lamp, and for a text the quotes
// and backslashes too, so "045" is five characters here.
SessionStep element(const char *word, uint32_t variable, const std::string &wanted) {
    SessionStep s = step(SessionStep::expect_element);
    s.element = element_kind_expected_as(word);
    s.variable = variable;
    s.wanted = wanted;
    return s;
}
// A scale of 1 is left out of the line. In the table a draw with the default scale has no --scale,
// while one with 3 ends in --scale 3.
SessionStep file_step(SessionStep::Kind kind, const std::string &file, int scale = 1) {
    SessionStep s = step(kind);
    s.file = file;
    s.scale = scale;
    return s;
}
SessionStep gauge(const std::string &name) {
    SessionStep s = step(SessionStep::switch_gauge);
    s.gauge = name;
    return s;
}

// Every kind of step, with the values that are hardest to write back.
const std::vector<Written> &written() {
    // Built once, on the first call, and returned by reference. The order of the rows matters:
    // steps_read_back collects its steps in this order and later finds a step's expected line by
    // the same index.
    static const std::vector<Written> table = {
        {set(0x6B, 45), "set 0x6B 45"},
        {set(0x6B, 0.1 + 0.2), "set 0x6B 0.30000000000000004"},
        {set(0x74, 1.0 / 3), "set 0x74 0.3333333333333333"},
        {set(0x6B, 2500), "set 0x6B 2500"},
        {set(0x6B, -1e-300), "set 0x6B -1e-300"},
        {set(0xFFFFFFFF, 1e20), "set 0xFFFFFFFF 1e+20"},
        {set(0x6B, NAN), "set 0x6B nan"},
        {set(0x6B, -INFINITY), "set 0x6B -inf"},
        {press(SessionStep::click, 12, 30), "click 12 30"},
        {press(SessionStep::click, -5, 100000), "click -5 100000"},
        {press(SessionStep::hold, 105, 33, 8), "hold 105 33 8"},
        {press(SessionStep::hold, 0, 0, 100000), "hold 0 0 100000"},
        {with_id(SessionStep::expect_event, 0x10106), "expect event 0x10106"},
        {with_id(SessionStep::expect_event, 0), "expect event none"},
        {with_id(SessionStep::expect_help, 0xA404), "expect help 0xA404"},
        {with_id(SessionStep::expect_help, 0), "expect help none"},
        {cursor(5), "expect cursor 5"},
        {cursor(-1), "expect cursor -1"},
        {element("lamp", 0x6A, "on"), "expect lamp 0x6A on"},
        {element("lamp", 0x71, "off"), "expect lamp 0x71 off"},
        {element("text", 0x6B, "\"045\""), "expect text 0x6B \"045\""},
        {element("text", 0x6B, "\"a \\\"b\\\" \\\\ #c\""), "expect text 0x6B \"a \\\"b\\\" \\\\ #c\""},
        {element("text", 0x6B, "\"\""), "expect text 0x6B \"\""},
        {file_step(SessionStep::expect_picture, "taviron.AP_B-001.png"), "expect picture taviron.AP_B-001.png"},
        {file_step(SessionStep::expect_picture, "my #1 frame.png"), "expect picture \"my #1 frame.png\""},
        {file_step(SessionStep::expect_picture, "#1.png"), "expect picture \"#1.png\""},
        {file_step(SessionStep::draw, "out/frame.png"), "draw out/frame.png"},
        {file_step(SessionStep::draw, "\"x\".png"), "draw \"\\\"x\\\".png\""},
        {file_step(SessionStep::draw, "C:\\frames\\big \"one\".png", 3),
         "draw \"C:\\\\frames\\\\big \\\"one\\\".png\" --scale 3"},
        {gauge("Heading"), "gauge Heading"},
        {gauge("Mode panel"), "gauge \"Mode panel\""},
        {gauge("#2"), "gauge \"#2\""},
        {file_step(SessionStep::use_simulation, "mine.sim"), "simulation mine.sim"},
        {file_step(SessionStep::use_simulation, "../tables/my table.sim"), "simulation \"../tables/my table.sim\""},
        {file_step(SessionStep::use_simulation, "Radio=radio.sim"), "simulation Radio=radio.sim"},
    };
    return table;
}

// Goes over the table twice: first each line by itself, then all of them as one script, where the
// line numbers and the kept command text are tested as well.
void steps_read_back() {
    std::vector<SessionStep> steps;
    for (const Written &w : written()) {
        const std::string line = script_line(w.step);
        check(line == w.line, "a step is written \"%s\", expected \"%s\"", line.c_str(), w.line);
        SessionStep read;
        std::string why;
        // The comparison runs only if the line was read. One row sets nan, and a NaN is not equal
        // to itself, so same_as has to count two NaNs as the same value; a plain == on the value
        // would fail that row.
        const bool read_back = read_script_line(line, read, why) && read.same_as(w.step);
        check(read_back,
              "\"%s\" does not read back as the step written (%s)", line.c_str(), why.c_str());
        // The step as built is kept, not the one read back, so the second pass compares against
        // the table and not against the reader's own result.
        steps.push_back(w.step);
    }
    // The whole script, behind its comment lines, in order, on its lines.
    const std::string text = script_text({"written by the test", "# a second comment"}, steps);
    std::vector<SessionStep> read;
    std::vector<std::string> errors;
    const bool all_read = read_script_text(text, "s.gbs", read, errors);
    check(all_read && read.size() == steps.size(),
          "the script of every step reads back as %d steps (%d errors), expected %d", int(read.size()),
          int(errors.size()), int(steps.size()));
    for (size_t i = 0; i < read.size() && i < steps.size(); ++i)
        check(read[i].same_as(steps[i]) && read[i].line == int(i) + 3 && read[i].command == written()[i].line,
              "step %d of the script reads back as line %d \"%s\"", int(i), read[i].line, read[i].command.c_str());
}

// The text must be as short as it can be and still give back the very same double: 0.1 stays
// "0.1", but 0.1 + 0.2 needs all of 0.30000000000000004. The smallest double of all needs a single
// digit, 5e-324.
void numbers_read_back() {
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"}, {45, "45"}, {100, "100"}, {-2500, "-2500"}, {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"},
        {123456.5, "123456.5"}, {1234567, "1234567"}, {100000, "100000"}, {1e9, "1e+09"}, {-0.0, "-0"}, {1e20, "1e+20"}, {1e-7, "1e-07"},
        {4.9406564584124654e-324, "5e-324"}, {-2.2250738585072014e-308, "-2.2250738585072014e-308"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
        {NAN, "nan"}, {INFINITY, "inf"}, {-INFINITY, "-inf"},
    };
    for (const auto &c : cases) {
        const std::string text = number_text(c.value);
        check(text == c.text, "%.17g is written \"%s\", expected \"%s\"", c.value, text.c_str(), c.text);
        // NaN is let through, as it would not compare equal even when read correctly. The
        // infinities do go through strtod. Since -0.0 == 0.0, a lost minus sign would pass here;
        // the comparison of the text above is what catches it.
        check(isnan(c.value) || strtod(text.c_str(), nullptr) == c.value, "\"%s\" does not read back as %.17g",
              text.c_str(), c.value);
        // JSON has no way to write NaN or an infinity, so those become null. A finite number has
        // the same text in JSON as in a script.
        const std::string json = isfinite(c.value) ? c.text : "null";
        check(json_number(c.value) == json, "%.17g is written in JSON as %s, expected %s", c.value,
              json_number(c.value).c_str(), json.c_str());
        // The bench's messages write the values its calls were given and returned so too.
        check(bench::value_text(c.value) == c.text, "the bench writes %.17g as \"%s\", expected \"%s\"", c.value,
              bench::value_text(c.value).c_str(), c.text);
    }
}

// A hold lasts the fewest frames in which the host sends its event as often.
void repeat_both_ways() {
    // Two checks together pin the fewest frames: the hold sends exactly this many events, and one
    // frame less sends fewer. For 2 events that is 8 frames, because 7 still send 1.
    for (int events = 1; events <= 60; ++events) {
        const int frames = frames_of_hold(events);
        check(events_of_hold(press_repeat_flag, frames) == events,
              "a hold of %d frames sends %d events, expected %d", frames,
              events_of_hold(press_repeat_flag, frames), events);
        // A hold of one frame has no shorter one to compare with, so the count is never asked for
        // 0 frames.
        check(frames == 1 || events_of_hold(press_repeat_flag, frames - 1) < events,
              "%d events are sent in fewer frames than %d", events, frames);
    }
    // The loop above only holds the two functions against each other, so a mistake shared by both
    // would pass it. These fixed counts tie them to actual numbers. The last two rows lack the
    // repeat flag and expect a single event however long the press is held.
    const struct {
        uint32_t flags;
        int frames, events;
    } cases[] = {{press_repeat_flag, 1, 1}, {press_repeat_flag, 7, 1}, {press_repeat_flag, 8, 2},
                 {press_repeat_flag, 9, 2}, {press_repeat_flag, 10, 3}, {press_repeat_flag, 20, 9},
                 {0, 20, 1}, {0x00100000, 40, 1}};
    for (const auto &c : cases)
        check(events_of_hold(c.flags, c.frames) == c.events, "flags 0x%X held %d frames: %d events, expected %d",
              c.flags, c.frames, events_of_hold(c.flags, c.frames), c.events);
}

// Lines the reader refuses, whoever wrote them, with run's messages.
void bad_lines() {
    // The frame counts 0 and 100001 lie just outside the range on either side; the table of
    // written steps holds the accepted 100000. A lamp's on must stand without quotes, unlike the
    // wanted text of a text element.
    const struct {
        const char *line, *why;
    } cases[] = {
        {"hold 1 2 0", "bad argument: hold takes X Y FRAMES, whole numbers, FRAMES from 1 to 100000"},
        {"hold 1 2 100001", "bad argument: hold takes X Y FRAMES, whole numbers, FRAMES from 1 to 100000"},
        {"click 100001 0", "bad argument: click takes X Y, two whole numbers"},
        {"click 1 2 3", "bad argument: click takes X Y, two whole numbers"},
        {"set 0x6B", "bad argument: set takes VAR VALUE"},
        {"expect lamp 0x6A \"on\"", "bad argument: expect lamp takes VAR on|off"},
        {"gauge \"Mode", "a quoted text has no closing quote"},
        {"jump 1 2", "unknown command \"jump\""},
        {"simulation", "bad argument: simulation takes FILE (on a panel NAME=FILE)"},
        {"simulation a.sim b.sim", "bad argument: simulation takes FILE (on a panel NAME=FILE)"},
        {"# only a comment", ""},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        SessionStep s;
        // Fresh for each line, so a message left from an earlier case cannot pass for this one's.
        std::string why;
        // A comment or a blank line also returns false, but with an empty message. A caller
        // therefore has to look at the message to tell a line with no step from a wrong one.
        const bool refused = !read_script_line(c.line, s, why);
        check(refused && why == c.why, "\"%s\" is refused with \"%s\", expected \"%s\"",
              c.line, why.c_str(), c.why);
    }
}

// The values given to view --record start its script as set lines that
// read back as the very values, after the replay command and the table.
void recorded_values_read_back(const std::string &scratch) {
    // The result is not looked at, since the call also fails when the folder is already there.
    // Only the last folder of the path is made; if it cannot be, opening the recording below fails
    // and is reported.
    CreateDirectoryA(scratch.c_str(), nullptr);
    const std::string path = scratch + "\\recorded.gbs";
    // Values such as 0.1 + 0.2 and -1e-9 / 3 would come back changed if the recorder rounded them
    // to fewer digits than they need.
    const VariableValues given = {{0x6A, 1}, {0x6B, 0.1 + 0.2}, {0x74, 1234.56789012345678}, {0x8C, -1e-9 / 3}};
    const std::string replay = "gaugebench run x.gau recorded.gbs";
    {
        // The recorder lives only in this block, so it is destroyed before the file is read back
        // below.
        SessionRecorder recorder;
        std::string why;
        const bool opened = recorder.open(path, replay, "../tables/x.sim", given, why);
        check(opened, "the recording cannot be opened: %s", why.c_str());
    }
    std::vector<SessionStep> steps;
    std::vector<std::string> errors;
    const bool read = read_script(path, steps, errors);
    // One step more than the values given: the simulation line comes first, so four values make
    // five steps. The replay command is a comment and counts as none.
    check(read && steps.size() == given.size() + 1,
          "the recording reads back as %d steps (%s), expected %d", int(steps.size()),
          errors.empty() ? "" : errors[0].c_str(), int(given.size()) + 1);
    check(!steps.empty() && steps[0].kind == SessionStep::use_simulation && steps[0].file == "../tables/x.sim",
          "the recording's first step is \"%s\", expected the table given", steps.empty() ? "" : steps[0].command.c_str());
    // Starts at 1 to pass over the simulation step. The count comes before at, which would throw
    // for a variable that was not given. Values are compared with ==, with no tolerance.
    for (size_t i = 1; i < steps.size(); ++i)
        check(steps[i].kind == SessionStep::set && given.count(steps[i].variable) &&
                  given.at(steps[i].variable) == steps[i].value,
              "the recording's line %d \"%s\" does not set a given value as given", steps[i].line,
              steps[i].command.c_str());
    std::string text, why;
    // Comments do not show up among the steps, so the file's raw text is read for this. Searching
    // backwards from position 0 can only match at the very start, and the newline makes sure that
    // nothing follows the command on its line.
    check(read_file(path, text, why) && text.rfind("# " + replay + "\n", 0) == 0,
          "the recording does not start with the command that replays it: \"%s\"", text.substr(0, 80).c_str());
}

// A table as a script names it: from the script's folder, in any case.
void paths_from_script() {
    // The script's folder is the starting point, not the script itself: from C:\a\b to
    // C:\a\t\x.sim is one folder up and into t, hence ../t/x.sim. Relative names are written with
    // forward slashes. A table on another drive has no relative path and keeps its full one.
    const struct {
        const char *path, *script, *named;
    } cases[] = {
        {"C:\\a\\b\\x.sim", "C:\\a\\b\\s.gbs", "x.sim"},
        {"C:\\a\\b\\c\\x.sim", "C:\\a\\b\\s.gbs", "c/x.sim"},
        {"C:\\a\\t\\x.sim", "C:\\a\\b\\s.gbs", "../t/x.sim"},
        {"C:\\x.sim", "C:\\a\\b\\s.gbs", "../../x.sim"},
        {"C:\\A\\B\\x.sim", "c:\\a\\b\\s.gbs", "x.sim"},
        {"C:/a/b/x.sim", "C:\\a\\b\\s.gbs", "x.sim"},
        {"D:\\t\\x.sim", "C:\\a\\s.gbs", "D:\\t\\x.sim"},
    };
    for (const auto &c : cases) {
        const std::string named = path_from_script(c.path, c.script);
        check(named == c.named, "%s from the folder of %s is \"%s\", expected \"%s\"", c.path, c.script,
              named.c_str(), c.named);
    }
}

} // namespace

int main(int argc, char **argv) {
    // The one argument is the folder for the recording, which recorded_values_read_back makes if
    // need be. The other tests touch no files.
    if (argc != 2) {
        fprintf(stderr, "usage: script_language_test SCRATCH\n");
        return 2;
    }
    steps_read_back();
    numbers_read_back();
    repeat_both_ways();
    bad_lines();
    recorded_values_read_back(argv[1]);
    paths_from_script();
    return check_summary("script_language_test");
}
