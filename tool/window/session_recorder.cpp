#include "session_recorder.h"

#include <set>
#include <vector>

#include "path_names.h"
#include "png_writer.h"
#include "text_format.h"
#include "tool_output.h"
#include "user_files.h"
#include "view_window.h"

namespace gaugebench {

namespace {

std::string number_text(double value) {
    char text[40];
    snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace

int frames_for_events(int events) {
    if (events <= 1)
        return 1;
    const int ms = int(repeat_delay_ms) + (events - 2) * int(repeat_interval_ms);
    return (ms + int(frame_interval_ms) - 1) / int(frame_interval_ms);
}

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::string &path, const VariableValues &given, std::string &why) {
    file_ = _wfopen(system_path(path).c_str(), L"wb");
    if (!file_) {
        why = path + ": cannot write the file: " + system_words(GetLastError());
        return false;
    }
    path_ = path;
    const size_t slash = path.find_last_of("/\\");
    folder_ = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    line("# recorded by gaugebench view");
    for (const auto &[id, value] : given)
        line("set " + hex(id) + " " + number_text(value));
    return true;
}

void SessionRecorder::line(const std::string &text) {
    if (!file_)
        return;
    fputs((text + "\n").c_str(), file_);
    fflush(file_);
}

void SessionRecorder::pressed(SceneGauge &gauge, const std::string &panel_name, int x, int y,
                              const GaugeSpot &spot, int events,
                              const std::string &answers_at_press) {
    if (!file_)
        return;
    write_changes();
    answers_before_ = answers_at_press;
    if (!panel_name.empty() && panel_name != current_gauge_) {
        current_gauge_ = panel_name;
        line("gauge " + panel_name);
    }
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    line(events > 1 ? "hold " + at + " " + std::to_string(frames_for_events(events)) : "click " + at);
    line("expect event " + (spot.hit.event_id ? hex(spot.hit.event_id) : std::string("none")));
    line("expect help " + (spot.hit.help_id ? hex(spot.hit.help_id) : std::string("none")));
    line("expect cursor " + std::to_string(spot.cursor));
    waiting_ = &gauge;
    waiting_for_ = gauge.frames_asked() + 1;
}

void SessionRecorder::after_frame() {
    if (waiting_ && waiting_->frames_done() >= waiting_for_)
        write_changes();
}

// The lamps and texts whose answers differ from those before the press.
void SessionRecorder::write_changes() {
    if (!waiting_)
        return;
    const std::vector<std::string> before = lines_of(answers_before_);
    const std::set<std::string> had(before.begin(), before.end());
    const std::string now = waiting_->answers();
    for (const std::string &answer : lines_of(now))
        if (!had.count(answer))
            line("expect " + answer);
    waiting_ = nullptr;
}

void SessionRecorder::reloaded(const std::string &text) {
    write_changes();
    line("# " + text);
}

std::string SessionRecorder::save_picture(SceneGauge &gauge, std::string &why) {
    write_changes();
    const std::string stem = file_stem(gauge.path());
    for (int n = 1; n < 1000; ++n) {
        char number[16];
        snprintf(number, sizeof number, "-%03d.png", n);
        const std::string name = stem + number;
        if (file_exists(folder_ + name))
            continue;
        if (!gaugebench::save_picture(gauge.picture(), 1, folder_ + name, why))
            return "";
        line("expect picture " + name);
        return folder_ + name;
    }
    why = "every name " + stem + "-NNN.png is taken";
    return "";
}

void SessionRecorder::close() {
    if (!file_)
        return;
    write_changes();
    fclose(file_);
    file_ = nullptr;
}

} // namespace gaugebench
