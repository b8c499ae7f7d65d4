// One module run live, as view and draw --panel run it: loaded and installed
// once, then a new frame at every tick, clicks sent into the stand-in
// simulation.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "gauge_bench.h"
#include "gauge_picture.h"
#include "simulation.h"
#include "variable_values.h"

namespace gaugebench {

// What the mouse meets at one gauge pixel.
struct GaugeSpot {
    bench::Hit hit;
    int cursor = -1;          // the child's cursor, or -1
    uint32_t mouse_flags = 0; // the child's mouse flags
};

class LiveGauge {
public:
    // Opens the module (a format error gives false with why; a fault in its
    // code ends the process with a report), starts its life cycle and reads
    // its simulation table next to the program, if there is one.
    bool open(const std::string &path, const VariableValues &start, std::string &why);
    // kill, module_deinit; the bench unloads the module when it goes.
    void close();

    // One frame as the host runs it: update, generate, draw, then the
    // callbacks and the composed picture. True if the picture differs from
    // the one before (the first always does).
    bool next_frame();
    const Picture &picture() const { return picture_; }

    GaugeSpot spot(int x, int y) const;
    // Sends the event into the simulation; the text says what it did.
    std::string send(uint32_t event);

    const std::string &path() const { return path_; }
    std::string name() const;
    SIZE size() const { return host_->gauge_size(); }
    // "0x6A=1 0x6B=45" for every variable the elements read.
    std::string values_text() const;
    const VariableValues &values() const { return values_; }

private:
    std::string path_;
    std::unique_ptr<bench::GaugeHost> host_ = std::make_unique<bench::GaugeHost>();
    VariableValues values_;
    Simulation simulation_;
    bool has_simulation_ = false;
    bool open_ = false;
    PictureCache cache_;          // from one frame to the next, released on close
    std::string picture_inputs_;  // what picture_ was made of
    Picture picture_;
};

} // namespace gaugebench
