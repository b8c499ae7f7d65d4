// Scripted sessions: a script is read whole into steps first, so that a bad
// line stops the run before anything is played, then played step by step
// against a module and the stand-in simulation.
//
//   set VAR VALUE              write VALUE into every source of VAR
//   click X Y                  click a gauge pixel; its event goes to the simulation
//   expect event ID|none       the last click's event
//   expect text VAR "TEXT"     the text of the readout whose first source is VAR
//   expect lamp VAR on|off     whether the lamp of VAR shows its picture
//   draw FILE.png [--scale N]  the frame as it stands
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "gauge_bench.h"
#include "simulation.h"

namespace gaugebench {

struct ScriptStep {
    enum Kind { set, click, expect_event, expect_text, expect_lamp, draw } kind;
    int line;
    uint32_t variable = 0;
    double value = 0;
    int x = 0, y = 0;
    uint32_t event = 0;   // expect event: 0 = none
    std::string text;     // expect text; draw: the file
    bool on = false;      // expect lamp
    int scale = 1;        // draw
};

// Reads the script; false with "SCRIPT:LINE: what is wrong" at the first bad line.
bool read_script(const std::string &path, std::vector<ScriptStep> &steps, std::string &why);

struct ScriptOutcome {
    int passed = 0, failed = 0;
    std::string stopped;  // why the run stopped early; empty if it ran to the end
};

// Plays the steps; every failed expect and every event the simulation does
// not know prints a line "SCRIPT:LINE: ..." on standard output.
ScriptOutcome play_script(bench::GaugeHost &host, const Simulation &simulation,
                          const std::string &path, const std::vector<ScriptStep> &steps);

} // namespace gaugebench
