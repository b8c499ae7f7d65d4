// The window sections of a panel configuration file (panel.cfg), as the
// simulator reads them to place gauges:
//   [Window Titles]
//   Window00=Autopilot                    the window's title
//   [Window00]
//   file=panel.bmp                        the window's bitmap; empty or none: black
//   gauge00=taviron.AP_B, 420, 310        name, x, y: the gauge at its own size
//   gauge01=taviron.AP_A, 100, 310, 200   ..., width: scaled, keeping its shape
//   gauge02=taviron.AP_A, 0, 0, 319, 79   ..., width, height
//   gauge03=radios!Com1, 0, 80            a gauge of a module of several, by its name
//                                         (without case) or its place in the module from 1
// Sections whose name is "Window" and a number are windows. Names and keys
// are read in any case; spaces around a field are allowed; a "//" or ";"
// starts a comment, after a value or on a line of its own; every other
// section and key is left alone. A file in UTF-8 is read as such, any other
// in the system's ANSI code page, as the simulator reads it.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

// The largest side of a gauge on a panel and of a panel window; a window is
// cut there.
constexpr int largest_panel_side = 4096;

struct PanelGauge {
    int line = 0;                // where the file gives it
    int module = -1;             // its module in PanelLayout::modules; -1 if it cannot be shown
    std::string where;           // "panel.cfg:6: gauge00", how messages name the line
    std::string name;            // as written, without ".gau": "taviron.AP_B", "radios!Com1"
    std::string gauge;           // MODULE!GAUGE's GAUGE: a gauge's name or its place from 1;
                                 // empty for a line that names the module alone (its first gauge)
    std::string path;            // the module file found for it; empty if it cannot be shown
                                 // (a module placed on several lines: the same path on each)
    std::string why_not;         // why it cannot be shown: "not installed", ...
    int x = 0, y = 0;
    int width = 0;               // 0: the gauge's own size
    int height = 0;              // 0: keep the gauge's own shape
    // A gauge that cannot be shown is drawn as a labelled outline where its
    // line gives both its width and its height.
    bool has_box() const { return width > 0 && height > 0; }
};

struct PanelWindow {
    std::string section;         // "Window00"
    std::string title;           // from [Window Titles]; empty if it has none
    std::string background;      // path of the file= bitmap; empty: black
    std::string background_where;  // "panel.cfg:3: file", for its messages
    int background_line = 0;
    // Every gauge line that could be read, in the file's order; those that
    // cannot be shown too (their path empty).
    std::vector<PanelGauge> gauges;
    // True if the window has anything to show.
    bool shows_something() const { return !gauges.empty() || !background.empty(); }
};

// A line of the panel file that cannot be used, or not wholly.
struct PanelProblem {
    int line;            // where the file has it
    std::string text;    // "FILE:LINE: what is wrong"
};

// The problems' texts in the file's order; those of one line in the order
// they were found.
std::vector<std::string> in_file_order(std::vector<PanelProblem> problems);

// A module file that the panel places, once for all its lines: the host
// loads a module once, and shows each of its gauges in one state at every
// place and in every window that names it.
struct PanelModule {
    std::string path;        // as found: the folder as the user wrote it, then the file name
    int first_line = 0;      // the first line that places it
};

struct PanelLayout {
    std::vector<PanelWindow> windows;
    std::vector<PanelModule> modules;   // in the order of their first lines
    std::vector<PanelProblem> problems;
};

// Reads the file; module files are looked for in the file's own folder, then
// in each of `gauges_dirs` in turn (the simulator's Gauges folder, say). False
// with why if the file cannot be read at all; a line that cannot be used
// only adds a problem.
bool read_panel_layout(const std::string &path, const std::vector<std::string> &gauges_dirs,
                       PanelLayout &out, std::string &why);

} // namespace gaugebench
