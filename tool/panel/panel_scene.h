// What one view window or one panel drawing shows: one or more gauges placed
// on a canvas, over the panel window's background bitmap where it has one,
// and an outline for each gauge of the panel that cannot be shown.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "panel_layout.h"
#include "picture.h"
#include "scene_gauge.h"
#include "stand_in.h"

namespace gaugebench {

// A gauge at one place. A module placed more than once, in one window or in
// several, is one gauge of the set, shared by its places: one state, shown
// at each.
struct PlacedGauge {
    SceneGauge *gauge;  // the set's; one gauge may be placed on several scenes
    RECT box;  // where its picture lies on the canvas, right and bottom exclusive
    unsigned serial = 0;  // the gauge's picture serial when last composed
    std::string name;     // the gauge's name as the panel line gives it ("radios!Com1"); "" for one module
};

class PanelScene {
public:
    // The scene's gauges come from the set, which runs their frames.
    explicit PanelScene(GaugeSet &gauges) : set_(gauges) {}
    // One module at its own size. False with why if it cannot be shown.
    bool open_module(const std::string &path, std::string &why);
    // Every gauge of a panel window: at its own size, scaled to its WIDTH
    // keeping its shape, or to WIDTH x HEIGHT. A gauge that cannot be shown
    // adds a problem (if the layout has not named it already) and becomes a
    // stand-in where its line gives its size.
    void open_window(const PanelWindow &window, std::vector<PanelProblem> &problems);

    // The gauges' pictures composed on the canvas again if one changed
    // since the last time. True if the scene's picture changed (the first
    // always does).
    bool compose();
    const Picture &picture() const;

    // The gauge under canvas pixel (x, y) and the pixel in the gauge's own
    // pixels; null if none.
    SceneGauge *gauge_at(int x, int y, int &gauge_x, int &gauge_y) const;
    const PlacedGauge *placed_at(int x, int y, int &gauge_x, int &gauge_y) const;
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

    GaugeSet &set_;
    std::vector<PlacedGauge> gauges_;
    std::vector<StandIn> stand_ins_;
    Picture base_;       // the background with the stand-ins on it; empty: black
    SIZE size_ = {0, 0};
    std::string title_;
    bool composed_ = false;  // a first frame was made
    Picture picture_;        // the canvas, unless it shows one gauge alone
};

} // namespace gaugebench
