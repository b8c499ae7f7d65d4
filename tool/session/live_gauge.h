// One module run live in this process, as draw --panel and the child of
// view run it: loaded and installed once, then a new frame at every tick.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "callback_answers.h"
#include "followed_table.h"
#include "gauge_bench.h"
#include "gauge_picture.h"
#include "scene_gauge.h"
#include "simulation.h"
#include "variable_values.h"

namespace gaugebench {

// Each answer a script's expect can see, a line each: "lamp 0x6A on".
std::string answer_lines(const CallbackAnswers &answers);

// A module loaded once for every gauge of it that runs live, as the host
// loads a module once: module_init before its first gauge starts,
// module_deinit after its last gauge is killed; the bench unloads it when the
// last of its gauges lets it go.
struct LiveModule {
    bench::GaugeHost host;
    int gauges_started = 0;
};

class LiveGauge final : public SceneGauge {
public:
    // The gauge at `index` of a module loaded already, started.
    void open_in(const std::shared_ptr<LiveModule> &module, size_t index, const VariableValues &start);
    // kill, and module_deinit after the module's last gauge.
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
    // The module's host with this gauge selected.
    bench::GaugeHost &host() const;

    const std::string &path() const override { return path_; }
    std::string name() const override;
    SIZE size() const override { return host().gauge_size(); }
    const Picture &picture() const override { return picture_; }
    unsigned picture_serial() const override { return serial_; }
    GaugeSpot spot(int x, int y) const override;
    std::string send(uint32_t event) override;
    std::string values_text() const override;
    std::string table_news() const override { return table_.news(); }
    unsigned table_news_serial() const override { return table_.news_serial(); }
    const VariableValues &values() const { return values_; }

private:
    std::string path_;
    std::shared_ptr<LiveModule> module_;
    size_t index_ = 0;  // the gauge's place in the module's list, from 0
    VariableValues values_;
    FollowedTable table_{TableChoice{}};  // read once, as the gauge starts
    bool open_ = false;
    PictureCache cache_;          // from one frame to the next, released on close
    std::string picture_inputs_;  // what picture_ was made of
    CallbackAnswers answers_;
    Picture picture_;
    unsigned serial_ = 0;
    unsigned frames_ = 0;
};

// The gauges of a one-shot command, run in this process: each module loaded
// once, each of its gauges started once however often a panel places it.
class LocalGauges final : public GaugeSet {
public:
    explicit LocalGauges(const VariableValues &start) : start_(start) {}
    ~LocalGauges() override { close(); }
    SceneGauge *open(const std::string &path, std::string &why) override;
    SceneGauge *open_placed(const std::string &path, const std::string &gauge, std::string &why,
                            bool &lacked) override;
    // A frame of every gauge.
    void next_frame();
    void close();

private:
    // The module loaded (once), or null with why.
    std::shared_ptr<LiveModule> module(const std::string &path, std::string &why);
    SceneGauge *gauge_at(const std::string &path, const std::shared_ptr<LiveModule> &module);

    VariableValues start_;
    std::map<std::string, std::shared_ptr<LiveModule>> modules_;
    // In the order they started, which is the order they are killed in.
    std::vector<std::pair<std::pair<std::string, size_t>, std::unique_ptr<LiveGauge>>> gauges_;
};

// "0x6A=1  0x6B=45" for the values.
std::string values_line(const VariableValues &values);

} // namespace gaugebench
