// One module run live in this process, as draw --panel and the child of
// view run it: loaded and installed once, then a new frame at every tick.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <string>

#include "callback_answers.h"
#include "gauge_bench.h"
#include "gauge_picture.h"
#include "scene_gauge.h"
#include "simulation.h"
#include "variable_values.h"

namespace gaugebench {

// Each answer a script's expect can see, a line each: "lamp 0x6A on".
std::string answer_lines(const CallbackAnswers &answers);

class LiveGauge final : public SceneGauge {
public:
    // Opens the module (a format error gives false with why; a fault in its
    // code ends the process with a report), starts its life cycle and reads
    // its simulation table next to the program, if there is one. With `copy`,
    // it runs from that private copy of the file (module_session.h).
    bool open(const std::string &path, const VariableValues &start, std::string &why,
              const std::string &copy = {});
    // kill, module_deinit; the bench unloads the module when it goes.
    void close();

    // One frame as the host runs it: update, generate, draw, then the
    // callbacks and the composed picture. True if the picture differs from
    // the one before (the first always does).
    bool next_frame();
    // The variables its elements read, given new values (the others keep theirs).
    void set_values(const VariableValues &values);
    // What the callbacks answered at the last frame.
    const CallbackAnswers &callback_answers() const { return answers_; }
    std::string answers() const override { return answer_lines(answers_); }
    unsigned frames_asked() const override { return frames_; }
    unsigned frames_done() const override { return frames_; }
    const bench::GaugeHost &host() const { return *host_; }

    const std::string &path() const override { return path_; }
    std::string name() const override;
    SIZE size() const override { return host_->gauge_size(); }
    const Picture &picture() const override { return picture_; }
    unsigned picture_serial() const override { return serial_; }
    GaugeSpot spot(int x, int y) const override;
    std::string send(uint32_t event) override;
    std::string values_text() const override;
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
    CallbackAnswers answers_;
    Picture picture_;
    unsigned serial_ = 0;
    unsigned frames_ = 0;
};

// The gauges of a one-shot command, run in this process, each module once.
class LocalGauges final : public GaugeSet {
public:
    explicit LocalGauges(const VariableValues &start) : start_(start) {}
    ~LocalGauges() override { close(); }
    SceneGauge *open(const std::string &path, std::string &why) override;
    // A frame of every gauge.
    void next_frame();
    void close();

private:
    VariableValues start_;
    std::map<std::string, std::unique_ptr<LiveGauge>> gauges_;
};

// "0x6A=1  0x6B=45" for the values.
std::string values_line(const VariableValues &values);

} // namespace gaugebench
