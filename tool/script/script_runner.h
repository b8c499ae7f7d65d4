// Scripted sessions: a script is read whole into steps first, so that every
// bad line is reported and none is played, then played step by step against
// a module and the stand-in simulation.
//
//   set VAR VALUE              write VALUE into every source of VAR
//   click X Y                  click a gauge pixel; its event goes to the simulation
//   hold X Y FRAMES            the press held for FRAMES frames; its event repeats
//                              as the host repeats it (press_repeat.h)
//   expect event ID|none       the last click's or hold's event
//   expect help ID|none        the help id where the last click or hold met the gauge
//   expect cursor N            the cursor of the area it met (-1: none)
//   expect WORD VAR WANTED     what an element of the kind whose expect word is
//                              WORD shows (the element-kind table's rows: lamp,
//                              text)
//   expect picture FILE.png    the frame as it stands, at the gauge's own size,
//                              against a saved picture, pixel for pixel
//   draw FILE.png [--scale N]  the frame as it stands
//   gauge NAME                 on a panel: the gauge the following lines address,
//                              by its name as the panel line gives it (the first
//                              gauge until then); its own pixels, its own table
// A relative FILE is relative to the script's folder.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "element_kinds.h"
#include "gauge_bench.h"
#include "simulation.h"

namespace gaugebench {

struct ScriptStep {
    enum Kind { set, click, hold, expect_event, expect_help, expect_cursor, expect_element,
                expect_picture, draw, switch_gauge } kind;
    int line;
    std::string command;  // the line as written, without its comment
    uint32_t variable = 0;
    double value = 0;
    int x = 0, y = 0;
    int frames = 0;       // hold
    uint32_t id = 0;      // expect event, expect help: 0 = none
    int cursor = -1;      // expect cursor
    const ElementKind *element = nullptr;  // expect WORD: the row of WORD
    std::string wanted;   // expect WORD: in the form the row's seen() gives
    std::string file;     // draw, expect picture: relative to the script's folder
    int scale = 1;        // draw
    std::string gauge;    // gauge: its name
};

// Reads the script; false with one "SCRIPT:LINE: what is wrong" in `errors`
// for each bad line (or the one wording of a file that cannot be read).
bool read_script(const std::string &path, std::vector<ScriptStep> &steps,
                 std::vector<std::string> &errors);

// What one expect line found.
struct ExpectVerdict {
    int line;
    std::string command;
    bool passed;
    std::string expected;  // "lamp 0x6A on", "event 0x10106 (65798)"
    std::string seen;      // "off", "0x10157 (65879)"
};

struct ScriptOutcome {
    std::vector<ExpectVerdict> verdicts;
    int passed = 0, failed = 0;
    std::vector<std::string> notes;  // "SCRIPT:LINE: event ... is not in the simulation table ..."
    std::string stopped;  // why the run stopped early; empty if it ran to the end
    // What each gauge's stay showed besides the expects (its resources
    // growing frame after frame): the module's path and the warning.
    std::vector<std::pair<std::string, bench::Finding>> findings;
};

// A gauge a script plays against: one module alone (its name empty), or a
// gauge of a panel. The gauges of one run share the simulation's values, as
// the gauges of one panel do; each sends its events through its own table.
struct ScriptGauge {
    std::string name;
    bench::GaugeHost *host;
    const Simulation *simulation;
};

// The gauge of that name (panel names are read in any case); null for none.
const ScriptGauge *find_gauge(const std::vector<ScriptGauge> &gauges, const std::string &name);

// "SCRIPT:LINE: ..." for each gauge line that names no gauge of the run (or
// stands in a run of one module).
std::vector<std::string> gauge_line_errors(const std::string &path, const std::vector<ScriptStep> &steps,
                                           const std::vector<ScriptGauge> &gauges);

// Plays the steps, from the first gauge on; every failed expect and every
// note is also printed as a line "SCRIPT:LINE: ..." on standard output unless
// `quiet`.
ScriptOutcome play_script(const std::vector<ScriptGauge> &gauges, const std::string &path,
                          const std::vector<ScriptStep> &steps, bool quiet);

} // namespace gaugebench
