// What one view window or one panel drawing shows: one or more gauges placed
// on a canvas, over the panel window's background bitmap where it has one,
// and an outline for each gauge of the panel that cannot be shown.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "live_gauge.h"
#include "panel_layout.h"
#include "picture.h"
#include "stand_in.h"

namespace gaugebench {

// A gauge at one place. A module placed more than once in a window is one
// live gauge, shared by its places: one state, shown at each.
struct PlacedGauge {
    std::shared_ptr<LiveGauge> gauge;
    RECT box;  // where its picture lies on the canvas, right and bottom exclusive
};

class PanelScene {
public:
    // One module at its own size. False with why if it breaks the format.
    bool open_module(const std::string &path, const VariableValues &start, std::string &why);
    // Every gauge of a panel window: at its own size, scaled to its WIDTH
    // keeping its shape, or to WIDTH x HEIGHT. A gauge that cannot be shown
    // adds a problem (if the layout has not named it already) and becomes a
    // stand-in where its line gives its size.
    void open_window(const PanelWindow &window, const VariableValues &start,
                     std::vector<PanelProblem> &problems);
    void close();

    // A new frame of every gauge; their pictures composed on the canvas
    // again if one changed. True if the scene's picture changed (the first
    // always does).
    bool next_frame();
    const Picture &picture() const;

    // The gauge under canvas pixel (x, y) and the pixel in the gauge's own
    // pixels; null if none.
    LiveGauge *gauge_at(int x, int y, int &gauge_x, int &gauge_y) const;
    // The stand-in under canvas pixel (x, y); null if none.
    const StandIn *stand_in_at(int x, int y) const;

    const std::vector<PlacedGauge> &gauges() const { return gauges_; }
    // The window's title: the panel file's, or the section's name, then the
    // bitmap's file name; for one module, its gauge name and file name.
    std::string title() const { return title_; }
    SIZE size() const { return size_; }

private:
    // One gauge at its own size, alone: its own picture is the scene's.
    bool shows_one_gauge() const;
    // Each live gauge once, however many places show it.
    std::vector<LiveGauge *> live_gauges() const;

    std::vector<PlacedGauge> gauges_;
    std::vector<StandIn> stand_ins_;
    Picture base_;       // the background with the stand-ins on it; empty: black
    SIZE size_ = {0, 0};
    std::string title_;
    bool composed_ = false;  // a first frame was made
    Picture picture_;        // the canvas, unless it shows one gauge alone
};

} // namespace gaugebench
