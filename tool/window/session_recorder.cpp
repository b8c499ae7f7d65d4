/*
 * Turns presses, reloads and saved pictures into script lines as they happen. A press writes its
 * own lines at once, but what it changed shows only in a later frame: pressed notes the gauge and
 * a frame number, and after_frame writes the changed answers when that frame is done. Another
 * press, a reload, a saved picture or close settles a waiting press first, so that its lines stay
 * together. The waiting gauge is held by a plain pointer and must outlive the wait.
 */
#include "session_recorder.h"

#include <set>
#include <vector>

#include "path_names.h"
#include "png_writer.h"
#include "press_repeat.h"
#include "script_writer.h"
#include "text_format.h"
#include "text_lines.h"
#include "tool_output.h"
#include "user_files.h"
#include "view_window.h"

namespace gaugebench {

namespace {

SessionStep step_of(SessionStep::Kind kind) {
    SessionStep step;
    step.kind = kind;
    return step;
}

} // namespace

// May still ask a waiting gauge for its answers, so close the recorder before the gauges go.
SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::string &path, const std::string &replay, const std::string &table,
                           const VariableValues &given, std::string &why) {
    file_ = _wfopen(system_path(path).c_str(), L"wb");
    if (!file_) {
        why = path + ": cannot write the file: " + system_words(GetLastError());
        return false;
    }
    path_ = path;
    const size_t slash = path.find_last_of("/\\");
    // Keeps the slash, so that a name can be appended: "out/a.txt" gives "out/", and "a.txt" gives
    // an empty folder.
    folder_ = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    if (!replay.empty())
        line("# " + replay);
    line("# recorded by gaugebench view");
    if (!table.empty()) {
        SessionStep simulation = step_of(SessionStep::use_simulation);
        simulation.file = table;
        line(script_line(simulation));
    }
    for (const auto &[id, value] : given) {
        SessionStep set = step_of(SessionStep::set);
        set.variable = id;
        set.value = value;
        line(script_line(set));
    }
    return true;
}

void SessionRecorder::line(const std::string &text) {
    if (!file_)
        return;
    fputs((text + "\n").c_str(), file_);
    // Flushed line by line: a session that ends abruptly leaves the script up to its last line.
    fflush(file_);
}

void SessionRecorder::pressed(SceneGauge &gauge, const std::string &panel_name, int x, int y,
                              const GaugeSpot &spot, int events,
                              const std::string &answers_at_press) {
    if (!file_)
        return;
    // Before answers_before_ is replaced and this press's lines are written: the changes of the
    // press before would otherwise be measured against the wrong answers and stand under the wrong
    // press.
    write_changes();
    answers_before_ = answers_at_press;
    // Written when the gauge changes: two presses in one gauge and a third in another give two
    // gauge lines.
    if (!panel_name.empty() && panel_name != current_gauge_) {
        current_gauge_ = panel_name;
        SessionStep gauge_line = step_of(SessionStep::switch_gauge);
        gauge_line.gauge = panel_name;
        line(script_line(gauge_line));
    }
    // A press released before the host's first repeat is a click.
    SessionStep press = step_of(events > 1 ? SessionStep::hold : SessionStep::click);
    press.x = x;
    press.y = y;
    press.frames = frames_of_hold(events);
    SessionStep event = step_of(SessionStep::expect_event), help = step_of(SessionStep::expect_help),
                cursor = step_of(SessionStep::expect_cursor);
    event.id = spot.hit.event_id;
    help.id = spot.hit.help_id;
    cursor.cursor = spot.cursor;
    for (const SessionStep &step : {press, event, help, cursor})
        line(script_line(step));
    waiting_ = &gauge;
    // Frames asked for so far may still show the values before the event. With 7 asked for, the
    // answers are read once 8 are done.
    waiting_for_ = gauge.frames_asked() + 1;
}

void SessionRecorder::after_frame() {
    if (waiting_ && waiting_->frames_done() >= waiting_for_)
        write_changes();
}

// The lamps and texts whose answers differ from those before the press.
void SessionRecorder::write_changes() {
    // Nothing waits, or the changes are written already; this lets the callers settle a press
    // without asking first.
    if (!waiting_)
        return;
    const std::vector<std::string> before = lines_of(answers_before_);
    // Whole answer lines are compared. One that is new or altered is written; one that has
    // disappeared gives no line.
    const std::set<std::string> had(before.begin(), before.end());
    const std::string now = waiting_->answers();
    for (const std::string &answer : lines_of(now))
        if (!had.count(answer))
            line("expect " + answer);
    waiting_ = nullptr;
}

void SessionRecorder::reloaded(const std::string &text) {
    // First, so that the changes stand above the comment, with the press they came from.
    write_changes();
    line("# " + text);
}

std::string SessionRecorder::save_picture(SceneGauge &gauge, std::string &why) {
    write_changes();
    const std::string stem = file_stem(gauge.path());
    // The first free number is taken: with -001 and -002 there, the picture becomes -003.
    for (int n = 1; n < 1000; ++n) {
        char number[16];
        snprintf(number, sizeof number, "-%03d.png", n);
        const std::string name = stem + number;
        if (file_exists(folder_ + name))
            continue;
        if (!gaugebench::save_picture(gauge.picture(), 1, folder_ + name, why))
            return "";
        SessionStep expect = step_of(SessionStep::expect_picture);
        // The name without its folder, since the picture lies beside the script.
        expect.file = name;
        line(script_line(expect));
        return folder_ + name;
    }
    why = "every name " + stem + "-NNN.png is taken";
    return "";
}

void SessionRecorder::close() {
    if (!file_)
        return;
    // Needs the file still open. The null set afterwards makes a second close, such as the
    // destructor's, do nothing.
    write_changes();
    fclose(file_);
    file_ = nullptr;
}

} // namespace gaugebench
