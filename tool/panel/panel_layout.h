// The window sections of a panel configuration file (panel.cfg), as the
// simulator reads them to place gauges:
//   [Window00]
//   file=panel.bmp                        the window's background bitmap
//   gauge00=taviron.AP_B, 420, 310, 192   module, x, y, width[, height]
// Sections whose name is "Window" and a number are windows; every other
// section and key is left alone. Names are not case-sensitive.
#pragma once

#include <string>
#include <vector>

namespace gaugebench {

struct PanelGauge {
    int line = 0;                // where the file gives it
    std::string module;          // as written, without ".gau"
    std::string path;            // the module file found for it
    int x = 0, y = 0, width = 0;
    int height = 0;              // 0: keep the gauge's own shape
};

struct PanelWindow {
    std::string section;         // "Window00"
    std::string background;      // path of the file= bitmap, or empty
    std::vector<PanelGauge> gauges;
};

struct PanelLayout {
    std::vector<PanelWindow> windows;
    // "FILE:LINE: what is wrong" for each line that cannot be used.
    std::vector<std::string> problems;
};

// Reads the file; module files are looked for in `gauges_dir`, or in the
// file's own folder when that is empty. False with why if the file cannot be
// read at all; a bad line only adds a problem.
bool read_panel_layout(const std::string &path, const std::string &gauges_dir, PanelLayout &out,
                       std::string &why);

} // namespace gaugebench
