// The gauges of view, run live in child processes: the window's process
// runs no module code. A module is loaded once for every gauge of it that
// the view shows, as the host loads a module once: each build of the module
// file is copied privately (files/private_copy.h), and its one child
// (remote_gauge_child.h), which loads that copy under the file's own name,
// opens each gauge the view asks for, runs their frames and hands each
// picture over through the gauge's frame channel (frame_channel.h); the
// values live here, in the simulation that every gauge of the view shares.
// A build that breaks the format, faults, hangs or ends its process shows
// its report where its gauges' pictures were, and the module's gauges take
// the next build when the file changes.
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

struct DoorHeader;
class FrameChannel;
class RemoteModule;

// How long a frame may stay undone before the child is watched as a child
// that may hang (the tool's backstop behind its own watchdog).
inline constexpr DWORD overdue_frame_ms = 1000;

// On reload hears of each build after the first: "NAME: build 3 shown",
// or the build's report.
using ReloadNews = std::function<void(const std::string &)>;

// One gauge of a module, shown through its frame channel in each build.
class RemoteGauge final : public SceneGauge {
public:
    // `placed`: the gauge a panel line names ("" for the first); null for
    // the one --gauge chose.
    RemoteGauge(RemoteModule &module, const std::string *placed);
    ~RemoteGauge() override;
    RemoteGauge(const RemoteGauge &) = delete;
    RemoteGauge &operator=(const RemoteGauge &) = delete;

    bool in_fault() const { return !report_.empty(); }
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

    const std::string &path() const override;
    std::string name() const override { return name_; }
    SIZE size() const override { return size_; }
    const Picture &picture() const override { return picture_; }
    unsigned picture_serial() const override { return serial_; }
    GaugeSpot spot(int x, int y) const override;
    std::string send(uint32_t event) override;
    std::string values_text() const override;
    std::string table_news() const override;
    unsigned table_news_serial() const override;

private:
    friend class RemoteModule;
    // A new build's channel, made for the child to open the gauge into.
    bool make_channel(std::string &why);
    // The gauge's facts, once the child has opened it in this build.
    void take_facts();
    // Takes the frame the child finished, if it has, and asks for the next;
    // true if a frame was asked for.
    bool tick(DWORD now);
    bool frame_done() const;
    bool frame_overdue(DWORD now) const;
    void show_report(const std::string &line);
    // The build ended: a frame asked of it is taken as done, with the
    // answers as they stood.
    void end_build();

    RemoteModule &module_;
    bool placed_ = false;
    std::string placed_gauge_, placed_key_;
    std::unique_ptr<FrameChannel> channel_;  // in the build that runs, while it shows
    long seen_serial_ = 0;
    DWORD asked_at_ = 0;
    long gauge_index_ = 0;
    bool gauge_lacking_ = false;  // the last build's module holds no gauge of its name
    std::string report_;
    // The last build's facts, kept while a report stands in its place.
    std::string name_;
    SIZE size_ = {320, 120};
    std::vector<uint32_t> variables_;
    std::vector<GaugeSpot> spots_;  // the distinct hits, the first "nothing"
    std::vector<int16_t> spot_map_; // the hit at each pixel
    Picture picture_;
    unsigned serial_ = 0;
    std::string answers_;
    // Frames of every build, counted on.
    unsigned asked_ = 0, done_ = 0;
};

// One module file of the view: its builds, each in one child that runs
// every gauge of it shown, however many a panel places.
class RemoteModule {
public:
    RemoteModule(const std::string &path, VariableValues &values, const TableChoice &table,
                 const ReloadNews &on_reload);
    ~RemoteModule();
    RemoteModule(const RemoteModule &) = delete;
    RemoteModule &operator=(const RemoteModule &) = delete;

    // Reads the table and brings up the first build, loaded or reported.
    void start();
    // The first build broke the format: why (the file not named), else empty.
    const std::string &refused() const { return refused_; }
    // A gauge of the module shown, opened in the build that runs: the one
    // the panel line names (`placed`), else the one --gauge chose. The gauge
    // shown already under another name ("radios", "radios!1" and
    // "radios!Nav" alike) is that one gauge, in one state. Null with why if
    // the module holds no such gauge (`lacked`) or cannot show it.
    RemoteGauge *add_gauge(const std::string *placed, std::string &why, bool &lacked);

    // Takes every gauge's finished frame and asks for the next.
    void tick();
    // Follows the module file and the table: a settled change brings up the
    // next build (or reads the table again), with the same values.
    void watch();
    // Ends the build's life in its child, and the child.
    void stop();

    const std::string &path() const { return path_; }
    bool in_fault() const;
    // "build 3 of 20:31:07"
    std::string build_text() const;
    // What its child's process holds, and what the module's frames added:
    // "x.gau: its child after 160 frames: 30 GDI objects, ...; its frames
    // added ...". Empty until the child first counted.
    std::string resources_text() const;
    // The event sent into the module's simulation table.
    std::string send(uint32_t event);
    // The table as last read (followed_table.h).
    const FollowedTable &table() const { return table_; }
    VariableValues &values() { return values_; }
    const std::vector<std::unique_ptr<RemoteGauge>> &gauges() const { return gauges_; }

private:
    friend class RemoteGauge;
    struct Build;
    // A new build: its copy and child started, the module loaded, then each
    // gauge opened and its first frame waited for; or its report shown.
    void bring_up();
    bool start_build();
    void watch_child_end();
    // Has the child open the gauge in the build; the channel's state then.
    long open_in_build(RemoteGauge &gauge, std::string &why);
    void first_frame(RemoteGauge &gauge, DWORD began);
    // The report of a build in fault, in the place of every gauge.
    void show_report(const std::string &line);
    void take_child_end();
    void end_build();
    void take_resources(const DoorHeader &header);

    std::string path_;
    VariableValues &values_;
    FollowedTable table_;
    const ReloadNews &on_reload_;
    FileWatch module_watch_;
    unsigned watch_looks_ = 0;
    std::unique_ptr<Build> build_;
    int builds_ = 0;
    FileStamp build_stamp_;
    std::string report_, refused_;
    std::vector<std::unique_ptr<RemoteGauge>> gauges_;
    // The child's last counts (frame_channel.h) and the growth lines shown.
    LONG counted_frames_ = 0;
    LONG process_counts_[4] = {}, module_counts_[4] = {};
    std::string resource_findings_;
};

// The gauges of one view: each module file in one child, each gauge of it
// once however often a panel places it; they share one simulation.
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
    // True if the module that open() was last given lacks the gauge that
    // --gauge chose: a usage error, which why names.
    bool chosen_gauge_lacking() const { return chosen_lacking_; }
    // Told of every reload of every module.
    ReloadNews on_reload;
    const std::vector<std::unique_ptr<RemoteModule>> &modules() const { return modules_; }

private:
    SceneGauge *open_one(const std::string &path, const std::string *placed, std::string &why, bool &lacked);

    VariableValues values_;
    std::function<TableChoice(const std::string &)> table_for_;
    std::vector<std::unique_ptr<RemoteModule>> modules_;
    bool chosen_lacking_ = false;
};

} // namespace gaugebench
