// Running one module live: its life cycle, a frame at every tick, and the
// events its clicks send into its simulation table.
#include "live_gauge.h"

#include <stdio.h>

#include "gauge_choice.h"
#include "host_frame.h"
#include "module_guard.h"
#include "module_session.h"
#include "number_text.h"
#include "text_format.h"
#include "tool_output.h"

namespace gaugebench {

std::string values_line(const VariableValues &values) {
    std::string text;
    for (const auto &[id, value] : values) {
        text += (text.empty() ? "" : "  ") + hex(id) + "=" + number_text(value);
    }
    return text;
}

std::string answer_lines(const CallbackAnswers &answers) {
    std::string text;
    for (const ElementAnswer &answer : answers.elements) {
        // Only kinds with both a word for expect and a way to tell what is seen give a line; the
        // others are passed over without a word.
        if (!answer.kind || !answer.kind->expect || !answer.kind->seen)
            continue;
        const std::vector<uint32_t> sources = answer.kind->variables(*answer.record);
        // The first variable stands for the element in its line, so an element without one, or
        // with id 0 there, has nothing to be named by.
        if (sources.empty() || sources[0] == 0)
            continue;
        char head[64];
        snprintf(head, sizeof head, "%s 0x%X ", answer.kind->expect, unsigned(sources[0]));
        text += head + answer.kind->seen(answer) + "\n";
    }
    return text;
}

// Starts the module if this is its first gauge, then the gauge, and only then reads the element
// list for the variables to follow. The shared pointer keeps the module loaded for as long as this
// gauge holds it.
void LiveGauge::open_in(const std::shared_ptr<LiveModule> &module, size_t index, const VariableValues &start) {
    module_ = module;
    index_ = index;
    path_ = module->host.path();
    bench::GaugeHost &gauge = host();
    // The count is compared before it goes up: the first gauge sees 0 and starts the module, a
    // second sees 1 and starts only itself.
    if (module_->gauges_started++ == 0)
        start_module_or_end_run(gauge);
    start_selected_gauge_or_end_run(gauge);
    open_ = true;
    // The variables its elements read, at their starting values.
    auto read = [&](uint32_t id) {
        // Id 0 means no variable. An id the caller gave no value starts at 0.0, so values_ holds
        // every variable the elements read, and set_values can go by its keys.
        if (id != 0)
            values_[id] = start.count(id) ? start.at(id) : 0.0;
    };
    for (const bench::TreeElement &element : gauge.elements())
        if (const KindRow *kind = element_kind(element.header->kind))
            for (uint32_t id : kind->variables(*element.header))
                read(id);
    table_ = FollowedTable({default_simulation_path(path_), default_simulation_name(path_)});
    table_.start();
}

// The gauges of one module share one host, and any of them may have been selected last. Each use
// must therefore come through here; a reference kept across another gauge's host() call would act
// on that other gauge.
bench::GaugeHost &LiveGauge::host() const {
    module_->host.select_gauge(index_);
    return module_->host;
}

// The fonts and bitmaps go first, while the module is surely still loaded. Then the gauge is
// stopped, and the module after it once the count is back to 0. A second call returns at once, so
// the count goes down only once for each gauge.
void LiveGauge::close() {
    if (!open_)
        return;
    cache_.release();
    stop_selected_gauge_or_end_run(host());
    if (--module_->gauges_started == 0)
        stop_module_or_end_run(host());
    open_ = false;
}

// Goes through the gauge's own variables, not the given ones, so an id that no element reads is
// ignored and never added.
void LiveGauge::set_values(const VariableValues &values) {
    for (auto &[id, value] : values_)
        if (values.count(id))
            value = values.at(id);
}

// Runs the frame in any case, since the module must get its calls at every tick, but composes only
// when the inputs differ from the last ones. The first frame always composes: picture_inputs_ is
// still empty, while the inputs hold at least the gauge's size.
bool LiveGauge::next_frame() {
    bench::GaugeHost &gauge = host();
    answers_ = run_host_frame(gauge, values_);
    ++frames_;
    // Made of the same as the last picture, the picture is the same.
    std::string inputs = picture_inputs(gauge, answers_);
    if (inputs == picture_inputs_)
        return false;
    picture_inputs_ = std::move(inputs);
    std::string why;
    bool changed = false;
    if (!compose_picture(gauge, answers_, cache_, picture_, why, &changed))
        end_with_report(path_ + ": " + why);
    // Adds 1 only when pixels changed, so whoever shows the picture can compare serials instead of
    // pixels. Other inputs can still give the same pixels, and then the serial stays.
    serial_ += changed;
    return changed;
}

GaugeSpot LiveGauge::spot(int x, int y) const {
    GaugeSpot spot;
    const bench::GaugeHost &gauge = host();
    spot.hit = gauge.hit_test(x, y);
    // A negative area means the point hit none; the cursor and mouse flags then keep their
    // defaults.
    if (spot.hit.area >= 0) {
        const MouseArea *area = gauge.mouse_areas()[size_t(spot.hit.area)];
        spot.cursor = area->cursor;
        spot.mouse_flags = area->mouse_flags;
    }
    return spot;
}

std::string LiveGauge::send(uint32_t event) { return table_.send(event, values_); }

std::string LiveGauge::name() const {
    const bench::GaugeHost &gauge = host();
    const char *name = gauge.gauge() ? gauge.gauge()->name : nullptr;
    return name && gauge.contains(name, 1) ? name : "";
}

std::string LiveGauge::values_text() const { return values_line(values_); }

// A module that fails to load is not kept, so a later call with the same path tries again.
std::shared_ptr<LiveModule> LocalGauges::module(const std::string &path, std::string &why) {
    auto found = modules_.find(path);
    if (found != modules_.end())
        return found->second;
    auto module = std::make_shared<LiveModule>();
    if (!load_module(module->host, path, why))
        return nullptr;
    return modules_[path] = module;
}

// Takes whichever gauge the host has selected now, so the caller must select before calling. A
// gauge already started is handed back as it is. The returned pointer stays good while gauges_
// grows, because the vector holds the gauges by unique_ptr.
SceneGauge *LocalGauges::gauge_at(const std::string &path, const std::shared_ptr<LiveModule> &module) {
    const auto key = std::make_pair(path, module->host.selected_gauge());
    for (auto &[started, gauge] : gauges_)
        if (started == key)
            return gauge.get();
    auto gauge = std::make_unique<LiveGauge>();
    gauge->open_in(module, key.second, start_);
    gauges_.emplace_back(key, std::move(gauge));
    return gauges_.back().second.get();
}

SceneGauge *LocalGauges::open(const std::string &path, std::string &why) {
    const std::shared_ptr<LiveModule> loaded = module(path, why);
    if (!loaded)
        return nullptr;
    select_chosen_gauge(loaded->host);
    return gauge_at(path, loaded);
}

SceneGauge *LocalGauges::open_placed(const std::string &path, const std::string &gauge, std::string &why,
                                     bool &lacked) {
    // Stays false when the module itself did not load, so the caller can tell that from a loaded
    // module without such a gauge.
    lacked = false;
    const std::shared_ptr<LiveModule> loaded = module(path, why);
    if (!loaded)
        return nullptr;
    std::string note;
    if (!select_named_gauge(loaded->host, gauge, why, note)) {
        lacked = true;
        return nullptr;
    }
    if (!note.empty())
        write_err(note + "\n");
    return gauge_at(path, loaded);
}

void LocalGauges::next_frame() {
    for (auto &[key, gauge] : gauges_)
        gauge->next_frame();
}

// Every gauge is closed before the modules are let go, as closing calls into them. Both lists end
// up empty, so the destructor's call after an explicit one does nothing.
void LocalGauges::close() {
    for (auto &[key, gauge] : gauges_)
        gauge->close();
    gauges_.clear();
    modules_.clear();
}

} // namespace gaugebench
