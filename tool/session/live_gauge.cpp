// Running one module live: its life cycle, a frame at every tick, and the
// events its clicks send into its simulation table.
#include "live_gauge.h"

#include <stdio.h>

#include "host_frame.h"
#include "module_guard.h"
#include "module_session.h"
#include "number_text.h"
#include "text_format.h"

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
        if (!answer.kind || !answer.kind->expect || !answer.kind->seen)
            continue;
        const std::vector<uint32_t> sources = answer.kind->variables(*answer.record);
        if (sources.empty() || sources[0] == 0)
            continue;
        char head[64];
        snprintf(head, sizeof head, "%s 0x%X ", answer.kind->expect, unsigned(sources[0]));
        text += head + answer.kind->seen(answer) + "\n";
    }
    return text;
}

bool LiveGauge::open(const std::string &path, const VariableValues &start, std::string &why,
                     const std::string &copy) {
    path_ = path;
    if (!open_module(*host_, path, why, copy))
        return false;
    start_gauge_or_end_run(*host_);
    open_ = true;
    // The variables its elements read, at their starting values.
    auto read = [&](uint32_t id) {
        if (id != 0)
            values_[id] = start.count(id) ? start.at(id) : 0.0;
    };
    for (const bench::TreeElement &element : host_->elements())
        if (const KindRow *kind = element_kind(element.header->kind))
            for (uint32_t id : kind->variables(*element.header))
                read(id);
    std::string table_why;
    has_simulation_ = simulation_.load(default_simulation_path(path), table_why);
    return true;
}

void LiveGauge::close() {
    if (!open_)
        return;
    cache_.release();
    stop_gauge_or_end_run(*host_);
    open_ = false;
}

void LiveGauge::set_values(const VariableValues &values) {
    for (auto &[id, value] : values_)
        if (values.count(id))
            value = values.at(id);
}

bool LiveGauge::next_frame() {
    answers_ = run_host_frame(*host_, values_);
    ++frames_;
    // Made of the same as the last picture, the picture is the same.
    std::string inputs = picture_inputs(*host_, answers_);
    if (inputs == picture_inputs_)
        return false;
    picture_inputs_ = std::move(inputs);
    std::string why;
    bool changed = false;
    if (!compose_picture(*host_, answers_, cache_, picture_, why, &changed))
        end_with_report(path_ + ": " + why);
    serial_ += changed;
    return changed;
}

GaugeSpot LiveGauge::spot(int x, int y) const {
    GaugeSpot spot;
    spot.hit = host_->hit_test(x, y);
    if (spot.hit.area >= 0) {
        const MouseArea *area = host_->mouse_areas()[size_t(spot.hit.area)];
        spot.cursor = area->cursor;
        spot.mouse_flags = area->mouse_flags;
    }
    return spot;
}

std::string LiveGauge::send(uint32_t event) {
    const std::string id = hex(event);
    if (!has_simulation_)
        return "event " + id + ": no simulation table for this module";
    if (!simulation_.apply(event, values_))
        return "event " + id + ": the simulation table has no rule for it";
    return "event " + id + " sent";
}

std::string LiveGauge::name() const {
    const char *name = host_->gauge() ? host_->gauge()->name : nullptr;
    return name && host_->contains(name, 1) ? name : "";
}

std::string LiveGauge::values_text() const { return values_line(values_); }

SceneGauge *LocalGauges::open(const std::string &path, std::string &why) {
    auto found = gauges_.find(path);
    if (found != gauges_.end())
        return found->second.get();
    auto gauge = std::make_unique<LiveGauge>();
    if (!gauge->open(path, start_, why))
        return nullptr;
    return (gauges_[path] = std::move(gauge)).get();
}

void LocalGauges::next_frame() {
    for (auto &[path, gauge] : gauges_)
        gauge->next_frame();
}

void LocalGauges::close() {
    for (auto &[path, gauge] : gauges_)
        gauge->close();
    gauges_.clear();
}

} // namespace gaugebench
