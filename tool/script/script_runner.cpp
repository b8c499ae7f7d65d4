// Playing a script: the variables the simulation keeps, what the last click
// or hold met, and the callbacks' answers worked out afresh for every expect.
// After each set, click and hold one frame runs as the host runs it, so that
// a script meets the module as a live panel does, with or without an expect.
#include "script_runner.h"

#include <windows.h>

#include <stdio.h>

#include "callback_answers.h"
#include "gauge_picture.h"
#include "json_text.h"
#include "picture_difference.h"
#include "png_reader.h"
#include "png_writer.h"
#include "step_player.h"
#include "text_format.h"
#include "tool_output.h"

namespace gaugebench {

namespace {

// An id of 0 means none, both in a script's step and in what a press met.
std::string id_or_none(uint32_t id) { return id ? id_text(id) : "none"; }

ExpectVerdict verdict(const SessionStep &step, const std::string &expected, const std::string &seen,
                      bool passed) {
    return {step.line, step.command, passed, expected, seen};
}

// Runs the callbacks afresh with the present values and judges the first matching element; a later
// one of the same kind and variable is not looked at. If none matches, the line fails with words
// such as "no lamp of that variable".
ExpectVerdict check_element(bench::GaugeHost &host, const VariableValues &values,
                            const SessionStep &step) {
    const KindRow &kind = *step.element;
    const std::string expected = kind.expected_words(step.variable, step.wanted);
    // The first element of the kind whose first source reads the variable.
    for (const ElementAnswer &answer : run_callbacks(host, values).elements) {
        // Kinds are compared by address, so step.element must point at the very row the answers
        // point at. The kind is tested first, so that kind.variables is called for records of that
        // kind alone; at(0) throws if a record lists no variable.
        if (answer.kind != &kind || kind.variables(*answer.record).at(0) != step.variable)
            continue;
        const std::string seen = kind.seen(answer);
        // The verdict is worked out from the same words that are reported, so the two cannot
        // disagree.
        return verdict(step, expected, seen, kind.agrees(seen, step.wanted));
    }
    return verdict(step, expected, std::string("no ") + kind.word + " of that variable", false);
}

// Runs the callbacks again and starts with an empty cache, so the picture depends on the present
// values and the host's state, not on an earlier picture's cache.
bool frame_as_it_stands(bench::GaugeHost &host, const VariableValues &values, Picture &picture,
                        std::string &why) {
    const CallbackAnswers answers = run_callbacks(host, values);
    PictureCache cache;
    return compose_picture(host, answers, cache, picture, why);
}

// FILE.png -> FILE-actual.png, FILE-diff.png.
std::string beside(const std::string &file, const char *suffix) {
    const size_t slash = file.find_last_of("/\\");
    const size_t dot = file.rfind('.');
    // A dot counts as the start of the extension just when it comes after the last slash:
    // shots/lamp.png gives shots/lamp-actual.png, while shots.v1/lamp gives
    // shots.v1/lamp-actual.png.
    const size_t stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                            ? file.size()
                            : dot;
    return file.substr(0, stem) + suffix + ".png";
}

// The frame against the saved picture; on a mismatch the frame and the
// difference are written beside it. A picture that cannot be read fails the
// line (and the frame is still written, ready to become the saved picture).
ExpectVerdict check_picture(bench::GaugeHost &host, const VariableValues &values,
                            const SessionStep &step, std::string &stopped) {
    const std::string expected = "picture " + step.file;
    Picture frame, saved;
    std::string why;
    // Setting `stopped` makes play_script end the run after recording this verdict. That is kept
    // for a frame that cannot be composed or a file that cannot be written; a mismatch or an
    // unreadable saved picture fails the line and the script goes on.
    if (!frame_as_it_stands(host, values, frame, why)) {
        stopped = why;
        return verdict(step, expected, why, false);
    }
    const std::string actual_file = beside(step.file, "-actual");
    if (!read_picture(step.file, saved, why)) {
        if (!save_picture(frame, 1, actual_file, why))
            stopped = why;
        return verdict(step, expected, why + "; the frame is in " + actual_file, false);
    }
    const PictureDifference d = compare_pictures(saved, frame);
    if (d.count == 0)
        return verdict(step, expected, "the same " + format("%d x %d", frame.width, frame.height) +
                                           " pixels", true);
    const std::string diff_file = beside(step.file, "-diff");
    // The difference is not written if writing the frame has already failed, so `why` holds the
    // first failure.
    if (!save_picture(frame, 1, actual_file, why) || !save_picture(d.shown, 1, diff_file, why))
        stopped = why;
    std::string seen = format("%ld pixels differ, x %d to %d, y %d to %d", d.count, d.left, d.right,
                              d.top, d.bottom);
    if (saved.width != frame.width || saved.height != frame.height)
        seen += format(" (the frame is %d x %d, the picture %d x %d)", frame.width, frame.height,
                       saved.width, saved.height);
    return verdict(step, expected, seen + "; see " + actual_file + " and " + diff_file, false);
}

// Event, help and cursor are judged against the last press and run nothing new; pictures and
// elements are worked out from the present values. Numbers are compared, not their words.
ExpectVerdict check_step(bench::GaugeHost &host, const VariableValues &values,
                         const Press &last, const SessionStep &step, std::string &stopped) {
    switch (step.kind) {
    case SessionStep::expect_event:
        return verdict(step, "event " + id_or_none(step.id), id_or_none(last.event),
                       step.id == last.event);
    case SessionStep::expect_help:
        return verdict(step, "help " + id_or_none(step.id), id_or_none(last.help),
                       step.id == last.help);
    case SessionStep::expect_cursor:
        return verdict(step, "cursor " + std::to_string(step.cursor), std::to_string(last.cursor),
                       step.cursor == last.cursor);
    case SessionStep::expect_picture:
        return check_picture(host, values, step, stopped);
    // Any other kind ends up in check_element, which follows step.element without a check, so a
    // new expect kind that names no element needs a case of its own.
    default:
        return check_element(host, values, step);
    }
}

// Saves just if the frame could be composed; `why` comes from whichever of the two failed.
bool draw_step(bench::GaugeHost &host, const VariableValues &values, const SessionStep &step,
               std::string &why) {
    Picture picture;
    return frame_as_it_stands(host, values, picture, why) &&
           save_picture(picture, step.scale, step.file, why);
}

// A leading slash of either sort counts, and so does a colon in second place, so C:lamp.png is
// left as it is too.
bool is_absolute(const std::string &file) {
    return (!file.empty() && (file[0] == '/' || file[0] == '\\')) ||
           (file.size() > 1 && file[1] == ':');
}

// A file a script names: relative to the script's folder.
std::string beside_script(const std::string &script, const std::string &file) {
    const size_t slash = script.find_last_of("/\\");
    // A script path without a slash lies in the current folder, where the bare file name already
    // leads. Otherwise tests/a.txt with lamp.png gives tests/lamp.png.
    if (is_absolute(file) || slash == std::string::npos)
        return file;
    return script.substr(0, slash + 1) + file;
}

} // namespace

// Unnamed gauges are passed over, so a module played alone is not found even by an empty name. Of
// two equal names the first wins. The pointer leads into `gauges` and holds as long as that vector
// is not changed.
const ScriptGauge *find_gauge(const std::vector<ScriptGauge> &gauges, const std::string &name) {
    for (const ScriptGauge &gauge : gauges)
        if (!gauge.name.empty() && lstrcmpiA(gauge.name.c_str(), name.c_str()) == 0)
            return &gauge;
    return nullptr;
}

std::vector<std::string> gauge_line_errors(const std::string &path, const std::vector<SessionStep> &steps,
                                           const std::vector<ScriptGauge> &gauges) {
    std::vector<std::string> errors;
    // The first gauge decides the wording: a module played alone has an empty name.
    const bool panel = !gauges.empty() && !gauges[0].name.empty();
    for (const SessionStep &step : steps) {
        if (step.kind != SessionStep::switch_gauge || find_gauge(gauges, step.gauge))
            continue;
        std::string names;
        for (const ScriptGauge &gauge : gauges)
            names += (names.empty() ? "" : ", ") + gauge.name;
        errors.push_back(path + ":" + std::to_string(step.line) + ": gauge " + step.gauge +
                         (panel ? ": the panel runs no gauge of that name (it runs " + names + ")"
                                : ": the module holds no gauge of that name"));
    }
    return errors;
}

// Goes on after a bad line, so that one call reports them all. For a panel, ALT=alt.txt in
// tests/a.txt becomes ALT=tests/alt.txt; whether the panel runs a gauge of that name is not
// checked here.
std::vector<std::string> script_tables(const std::string &path, const std::vector<SessionStep> &steps, bool panel,
                                       std::vector<std::string> &errors) {
    std::vector<std::string> tables;
    for (const SessionStep &step : steps) {
        if (step.kind != SessionStep::use_simulation)
            continue;
        const std::string where = path + ":" + std::to_string(step.line) + ": ";
        // The first equals sign divides name from file, so a file name may hold another one but a
        // gauge name may not.
        const size_t equals = step.file.find('=');
        if (!panel && !tables.empty()) {
            errors.push_back(where + "a second simulation line; a module plays one table");
        } else if (!panel) {
            tables.push_back(beside_script(path, step.file));
        } else if (equals == std::string::npos || equals == 0 || equals + 1 == step.file.size()) {
            errors.push_back(where + "on a panel, simulation takes NAME=FILE, not \"" + step.file + "\"");
        } else {
            tables.push_back(step.file.substr(0, equals + 1) + beside_script(path, step.file.substr(equals + 1)));
        }
    }
    return tables;
}

// Needs at least one gauge, or at(0) throws. One set of values serves all gauges, so a variable
// set while one is addressed is seen by the next. A failed expect is counted and the run goes on;
// a set `stopped` ends it, with the verdicts so far kept.
ScriptOutcome play_script(const std::vector<ScriptGauge> &gauges, const std::string &path,
                          const std::vector<SessionStep> &steps, bool quiet) {
    ScriptOutcome outcome;
    VariableValues values;
    Press last;
    const ScriptGauge *gauge = &gauges.at(0);
    // The note is kept in the outcome even when `quiet` holds back the printing.
    auto note = [&](const std::string &line) {
        outcome.notes.push_back(line);
        if (!quiet)
            print_out("%s\n", line.c_str());
    };
    // Each step is a copy, because its file is rewritten to lie beside the script. The caller's
    // steps stay as read, which script_tables needs, as it joins the folder itself.
    for (SessionStep step : steps) {
        if (!step.file.empty())
            step.file = beside_script(path, step.file);
        const std::string where = path + ":" + std::to_string(step.line) + ": ";
        bench::GaugeHost &host = *gauge->host;
        // Gauges of one module share a host, so an earlier step may have left another one
        // selected. After a gauge line the new gauge is selected here, at the next step.
        host.select_gauge(gauge->index);
        switch (step.kind) {
        case SessionStep::switch_gauge:
            // An unknown name gives null, which the next step would follow, so the steps must have
            // come through gauge_line_errors without an error first.
            gauge = find_gauge(gauges, step.gauge);
            // A press belongs to the gauge it was made on; an expect after the switch must not be
            // judged by the former gauge's click.
            last = {};
            break;
        case SessionStep::use_simulation:  // taken before the session starts
            break;
        case SessionStep::set:
        case SessionStep::click:
        case SessionStep::hold: {
            // play_step calls back with an event that the gauge's table lacks; this is noted and
            // the run goes on.
            const Press press = play_step(host, *gauge->simulation, values, step, [&](uint32_t event) {
                note(where + "event " + id_text(event) + " is not in the simulation table " +
                     gauge->simulation->path() + "; nothing changed");
            });
            // A set leaves the last press alone, so click, set, expect event still judges the
            // click.
            if (step.kind != SessionStep::set)
                last = press;
            break;
        }
        case SessionStep::draw: {
            std::string why;
            if (!draw_step(host, values, step, why)) {
                outcome.stopped = where + why;
                return outcome;
            }
            break;
        }
        // The remaining kinds are the expects. The verdict is stored and counted before `stopped`
        // is looked at, so passed and failed together equal the number of verdicts even in a run
        // cut short.
        default: {
            std::string stopped;
            const ExpectVerdict v = check_step(host, values, last, step, stopped);
            outcome.verdicts.push_back(v);
            ++(v.passed ? outcome.passed : outcome.failed);
            if (!v.passed && !quiet)
                print_out("%sexpected %s, saw %s\n", where.c_str(), v.expected.c_str(), v.seen.c_str());
            if (!stopped.empty()) {
                outcome.stopped = where + stopped;
                return outcome;
            }
        }
        }
    }
    return outcome;
}

} // namespace gaugebench
