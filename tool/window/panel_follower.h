// view --panel follows its panel file and the windows' bitmaps: once one has
// changed and its writer is done, the file is read again and each window
// shows its section's new scene (the gauges that stay keep their module and
// values; the scene's lines that cannot be used are reported again).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "file_watch.h"
#include "panel_layout.h"
#include "panel_scene.h"
#include "view_window.h"

namespace gaugebench {

class PanelFollower {
public:
    PanelFollower(const std::string &panel, const std::vector<std::string> &gauges_dirs,
                  GaugeSet &gauges)
        : panel_(panel), gauges_dirs_(gauges_dirs), gauges_(gauges) {}
    // The files of the layout shown.
    void follow(const PanelLayout &layout);
    // Looks at the files; on a settled change, the windows (each showing the
    // section named in `sections`) get new scenes, kept in `scenes`.
    void look(std::vector<std::unique_ptr<ViewWindow>> &windows, const std::vector<std::string> &sections,
              std::vector<std::unique_ptr<PanelScene>> &scenes);

    // The lines that could not be used when the file was last read again;
    // -1 while it has not been.
    int problems() const { return problems_; }

private:
    int problems_ = -1;
    std::string panel_;
    std::vector<std::string> gauges_dirs_;
    GaugeSet &gauges_;
    std::vector<FileWatch> watches_;
};

} // namespace gaugebench
