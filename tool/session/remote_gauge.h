// One module run live in a child process of its own, for view: the window's
// process runs no module code. Each build of the module file is copied
// privately (files/private_copy.h), and its child (remote_gauge_child.h),
// which loads that copy under the file's own name, runs its frames and hands each picture over
// through a frame channel (frame_channel.h); the values live here, in the
// simulation that every gauge of the view shares. A build that breaks the
// format, faults, hangs or ends its process shows its report where its
// picture was, and the gauge takes the next build when the file changes.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file_watch.h"
#include "followed_table.h"
#include "scene_gauge.h"

namespace gaugebench {

struct ChannelHeader;

class RemoteGauge final : public SceneGauge {
public:
    // on_reload hears of each build after the first: "NAME: build 3 shown",
    // or the build's report.
    using ReloadNews = std::function<void(const std::string &)>;
    // `placed`: the gauge a panel line names ("" for the first), given to
    // each build's child; null for the one --gauge chose.
    RemoteGauge(const std::string &path, VariableValues &values, const TableChoice &table,
                const ReloadNews &on_reload, const std::string *placed = nullptr);
    ~RemoteGauge() override;
    RemoteGauge(const RemoteGauge &) = delete;
    RemoteGauge &operator=(const RemoteGauge &) = delete;

    // Brings up the first build, shown or reported.
    void start();
    // Takes the frame the child finished, if it has, and asks for the next.
    void tick();
    // Follows the module file and the table: a settled change brings up the
    // next build (or reads the table again), with the same values.
    void watch();
    // Ends the build's life in its child, and the child.
    void stop();

    bool in_fault() const { return !report_.empty(); }
    // The first build broke the format: why (the file not named), else empty.
    const std::string &refused() const { return refused_; }
    // The first build's module holds no gauge of the name the panel line gives.
    bool gauge_lacking() const { return gauge_lacking_; }
    // The gauge's place in its module's list, from 0, as the last build said.
    long gauge_index() const { return gauge_index_; }
    // The panel line's gauge part, lower case; empty for a module given alone.
    const std::string &placed_key() const { return placed_key_; }
    std::string report() const override { return report_; }
    // "build 3 of 20:31:07"
    std::string build_text() const override;
    std::string answers() const override { return answers_; }
    unsigned frames_asked() const override { return asked_; }
    unsigned frames_done() const override { return done_; }
    int build_number() const { return builds_; }
    // What its child's process holds, and what the module's frames added:
    // "x.gau: child after 160 frames: 30 GDI objects, ...; its frames: ...".
    // Empty until the child first counted.
    std::string resources_text() const;

    const std::string &path() const override { return path_; }
    std::string name() const override { return name_; }
    SIZE size() const override { return size_; }
    const Picture &picture() const override { return picture_; }
    unsigned picture_serial() const override { return serial_; }
    GaugeSpot spot(int x, int y) const override;
    std::string send(uint32_t event) override;
    std::string values_text() const override;
    std::string table_news() const override { return table_.news(); }
    unsigned table_news_serial() const override { return table_.news_serial(); }

private:
    struct Build;
    // A new build: its copy and child started, its facts taken once it is
    // up, its first frame waited for; or its report shown.
    void bring_up();
    bool start_build();
    void watch_child_end();
    void take_refusal(const std::string &message);
    void take_facts();
    void show_report(const std::string &line);
    void end_build();
    void take_resources(const ChannelHeader &header);

    std::string path_;
    bool placed_ = false;
    std::string placed_gauge_, placed_key_;
    bool gauge_lacking_ = false;
    long gauge_index_ = 0;
    VariableValues &values_;
    FollowedTable table_;
    const ReloadNews &on_reload_;
    FileWatch module_watch_;
    unsigned watch_looks_ = 0;
    std::unique_ptr<Build> build_;
    int builds_ = 0;
    FileStamp build_stamp_;
    std::string report_, refused_;
    // The last build's facts, kept while a report stands in its place.
    std::string name_;
    SIZE size_ = {320, 120};
    std::vector<uint32_t> variables_;
    std::vector<GaugeSpot> spots_;  // the distinct hits, the first "nothing"
    std::vector<int16_t> spot_map_; // the hit at each pixel
    Picture picture_;
    unsigned serial_ = 0;
    std::string answers_;
    // The child's last counts (frame_channel.h) and the growth lines shown.
    LONG counted_frames_ = 0;
    LONG process_counts_[4] = {}, module_counts_[4] = {};
    std::string resource_findings_;
    // Frames of every build, counted on: a frame asked of a build that has
    // ended is taken as done, with the answers as they stood.
    unsigned asked_ = 0, done_ = 0;
};

// The gauges of one view, each gauge of a module file in one child however
// often a panel places it; they share one simulation. Two gauges of one
// module placed on a panel run in two children, each loading the module.
class RemoteGauges final : public GaugeSet {
public:
    // table_for gives each module's simulation table.
    RemoteGauges(const VariableValues &start, std::function<TableChoice(const std::string &)> table_for);
    ~RemoteGauges() override;
    SceneGauge *open(const std::string &path, std::string &why) override;
    SceneGauge *open_placed(const std::string &path, const std::string &gauge, std::string &why,
                            bool &lacked) override;
    void tick();
    void watch();
    void stop();
    // True if the last build of some gauge is in fault.
    bool any_in_fault() const;
    // Told of every reload of every gauge.
    RemoteGauge::ReloadNews on_reload;
    const std::vector<std::unique_ptr<RemoteGauge>> &gauges() const { return gauges_; }

private:
    SceneGauge *open_one(const std::string &path, const std::string *placed, std::string &why, bool &lacked);

    VariableValues values_;
    std::function<TableChoice(const std::string &)> table_for_;
    std::vector<std::unique_ptr<RemoteGauge>> gauges_;
};

} // namespace gaugebench
