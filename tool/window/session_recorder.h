// view --record: the session written as a script that run replays, each
// line by the scripts' one writer (script_writer.h). It starts with the
// command that replays it and the simulation table the view was given; the
// values given on the command line become set lines; each click a click
// line (a press released before the host's first repeat) or a hold line
// (held on a repeating area for the frames the host's repeat takes to send
// its event as often: press_repeat.h), then its expect lines (a click that
// met no event too, expecting none):
// the event, the help id and cursor of the area, and, once the gauge has
// drawn a frame with the new values, every lamp and text whose answer
// changed. A reload is a comment; on a panel a gauge line names the gauge
// the next clicks are in; F3 saves the frame at the gauge's own size beside
// the script and expects it.
#pragma once

#include <stdio.h>

#include <string>

#include "scene_gauge.h"
#include "variable_values.h"

namespace gaugebench {

class SessionRecorder {
public:
    ~SessionRecorder();
    // Starts the script: the command that replays it as its first comment
    // (none if empty), a simulation line for `table` (none if empty), the
    // given values as set lines; false with why if it cannot be written.
    bool open(const std::string &path, const std::string &replay, const std::string &table,
              const VariableValues &given, std::string &why);
    bool is_open() const { return file_ != nullptr; }

    // A press on an area of `gauge` at its own pixel (x, y) that sent its
    // event `events` times; `panel_name` names the gauge on a panel ("" for
    // one module); `answers_at_press` are the gauge's answers as the button
    // went down.
    void pressed(SceneGauge &gauge, const std::string &panel_name, int x, int y,
                 const GaugeSpot &spot, int events, const std::string &answers_at_press);
    // After every frame: the answers that changed since the last press, once
    // they are those of its values.
    void after_frame();
    void reloaded(const std::string &line);
    // F3: the gauge's picture saved beside the script; the saved name, or
    // empty with why.
    std::string save_picture(SceneGauge &gauge, std::string &why);
    void close();

private:
    void line(const std::string &text);
    void write_changes();

    FILE *file_ = nullptr;
    std::string path_, folder_;
    std::string current_gauge_;
    // The press waiting for its answers.
    SceneGauge *waiting_ = nullptr;
    unsigned waiting_for_ = 0;
    std::string answers_before_;
};

} // namespace gaugebench
