// One step of a session with a module, as a script line writes it. `run`
// plays scripts of every kind of step; `fuzz` draws, plays and writes
// sessions of set, click and hold steps; `view --record` writes what was
// done by hand as these steps.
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
//   gauge NAME                 the gauge the following lines address (the first
//                              gauge until then): on a panel, by its name as the
//                              panel line gives it; in a module of several gauges,
//                              by its name or its place from 1; its own pixels,
//                              its own table
//   simulation FILE            the simulation table the session is played with
//                              (on a panel NAME=FILE, one line a gauge); a
//                              relative FILE lies beside the script
// A word in double quotes may hold spaces, \" and \\; "#" starts a comment.
// Each set, click and hold is followed by one frame as the host runs it.
#pragma once

#include <stdint.h>

#include <string>

#include "element_kinds.h"

namespace gaugebench {

struct SessionStep {
    enum Kind { set, click, hold, expect_event, expect_help, expect_cursor, expect_element,
                expect_picture, draw, switch_gauge, use_simulation } kind = set;
    int line = 0;         // its line in the script it was read from
    std::string command;  // the line as written, without its comment
    uint32_t variable = 0;
    double value = 0;
    int x = 0, y = 0;
    int frames = 1;       // hold: how many frames the press lasts
    uint32_t id = 0;      // expect event, expect help: 0 = none
    int cursor = -1;      // expect cursor
    const KindRow *element = nullptr;  // expect WORD: the row of WORD
    std::string wanted;   // expect WORD: in the form the row's seen() gives
    std::string file;     // draw, expect picture, simulation: as written (relative to the
                          // script's folder; simulation NAME=FILE with its NAME)
    int scale = 1;        // draw
    std::string gauge;    // gauge: its name

    // The same step, wherever it was read from (its line and text aside).
    bool same_as(const SessionStep &other) const;
};

} // namespace gaugebench
