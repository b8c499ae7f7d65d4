// A gauge of view's modules as the window sees it: its facts, pictures and
// answers taken from its frame channel; and the set of the view's modules.
#include "remote_gauge.h"

#include <ctype.h>

#include "frame_channel.h"
#include "live_gauge.h"
#include "path_names.h"
#include "user_files.h"
#include "report_picture.h"

namespace gaugebench {

namespace {

// The cast matters: tolower is undefined for a negative char, which a byte above 127 is where char
// is signed.
std::string lower_case(const std::string &text) {
    std::string lower;
    for (char c : text)
        lower += char(tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

// The file's name stands in until take_facts reads the gauge's own. A null `placed` leaves the key
// empty.
RemoteGauge::RemoteGauge(RemoteModule &module, const std::string *placed) : module_(module) {
    name_ = file_name(module.path());
    if (placed) {
        placed_ = true;
        placed_gauge_ = *placed;
        placed_key_ = lower_case(*placed);
    }
}

RemoteGauge::~RemoteGauge() = default;

const std::string &RemoteGauge::path() const { return module_.path(); }

// The serial seen goes back to 0 with the new channel. On failure the channel is dropped again,
// since a null channel is how the other methods know that no build is running here.
bool RemoteGauge::make_channel(std::string &why) {
    channel_ = std::make_unique<FrameChannel>();
    seen_serial_ = 0;
    if (channel_->create(why))
        return true;
    channel_.reset();
    return false;
}

// Copies what the header says of the gauge into this object, so that size, name and spots outlast
// the channel. It also clears the last report, which ends the fault state.
void RemoteGauge::take_facts() {
    const ChannelHeader &header = channel_->header();
    MemoryBarrier();
    report_.clear();
    name_ = header.name;
    gauge_index_ = header.gauge_index;
    size_ = {header.width, header.height};
    variables_.assign(header.variables, header.variables + header.variable_count);
    // emplace leaves a value that is already in the simulation alone, so a reload or a second
    // gauge does not reset it. It also guarantees the entry that tick looks up with at().
    for (uint32_t id : variables_)
        module_.values().emplace(id, 0.0);
    spots_.clear();
    for (LONG i = 0; i < header.area_count; ++i) {
        GaugeSpot spot;
        const ChannelArea &area = header.areas[i];
        spot.hit.group = area.group;
        spot.hit.area = area.area;
        spot.hit.event_id = area.event_id;
        spot.hit.help_id = area.help_id;
        spot.cursor = area.cursor;
        spot.mouse_flags = area.mouse_flags;
        spots_.push_back(spot);
    }
    // Blank until the first frame is taken, but already of the new size; the serial moves on
    // because the picture has changed.
    picture_ = {size_.cx, size_.cy, std::vector<uint32_t>(size_t(size_.cx) * size_.cy, 0)};
    ++serial_;
    const int16_t *map = channel_->area_map();
    spot_map_.assign(map, map + size_t(size_.cx) * size_.cy);
}

// The two counters are equal when no frame is outstanding; between a request and its completion
// requested is ahead.
bool RemoteGauge::frame_done() const {
    return channel_ && channel_->header().finished == channel_->header().requested;
}

// The unsigned subtraction stays right when the tick count wraps: asked at 0xFFFFFF00 and now
// 0x00000100 gives 512 ms.
bool RemoteGauge::frame_overdue(DWORD now) const {
    return channel_ && !frame_done() && now - asked_at_ > overdue_frame_ms;
}

// One step of the exchange with the child: take the finished frame, write the values for the next
// one, then request it. While a frame is outstanding nothing in the channel is touched.
bool RemoteGauge::tick(DWORD now) {
    if (!channel_ || !frame_done())
        return false;
    ChannelHeader &header = channel_->header();
    MemoryBarrier();
    // Pixels are copied when the channel's serial has moved; otherwise the picture and its own
    // serial stay as they are.
    if (header.picture_serial != seen_serial_) {
        seen_serial_ = header.picture_serial;
        picture_.width = size_.cx;
        picture_.height = size_.cy;
        const uint32_t *pixels = channel_->pixels();
        picture_.pixels.assign(pixels, pixels + size_t(size_.cx) * size_.cy);
        ++serial_;
    }
    answers_ = header.answers;
    done_ = asked_;
    const VariableValues &values = module_.values();
    for (size_t i = 0; i < variables_.size(); ++i)
        header.values[i] = values.at(variables_[i]);
    // The values must be written before requested goes up, because that increment is what asks for
    // the frame that uses them.
    MemoryBarrier();
    InterlockedIncrement(&header.requested);
    asked_at_ = now;
    ++asked_;
    return true;
}

// The report picture takes the size of the last build, so the gauge keeps its place in the view. A
// non-empty line is what in_fault tests. With the channel gone, tick asks for no more frames until
// make_channel is called again.
void RemoteGauge::show_report(const std::string &line) {
    report_ = line;
    picture_ = report_picture(size_.cx, size_.cy);
    ++serial_;
    answers_.clear();
    channel_.reset();
}

// Settles the frame count, as a frame still outstanding can no longer be taken once the channel is
// gone.
void RemoteGauge::end_build() {
    done_ = asked_;
    channel_.reset();
}

std::string RemoteGauge::build_text() const {
    return module_.build_text() + (in_fault() ? ", in fault" : "");
}

// Looks the pixel up row by row: at width 320, x 5 and y 2 read entry 645 of the map. That entry
// is an index into spots_.
GaugeSpot RemoteGauge::spot(int x, int y) const {
    if (in_fault() || x < 0 || y < 0 || x >= size_.cx || y >= size_.cy || spot_map_.empty())
        return {};
    // A negative entry turns into a huge size_t here and fails the bounds test below, giving an
    // empty spot.
    const size_t index = size_t(spot_map_[size_t(y) * size_.cx + x]);
    return index < spots_.size() ? spots_[index] : GaugeSpot{};
}

std::string RemoteGauge::send(uint32_t event) { return module_.send(event); }
std::string RemoteGauge::table_news() const { return module_.table().news(); }
unsigned RemoteGauge::table_news_serial() const { return module_.table().news_serial(); }

// Picks this gauge's variables out of the shared simulation, with 0 for one that has no value.
std::string RemoteGauge::values_text() const {
    VariableValues mine;
    const VariableValues &values = module_.values();
    for (uint32_t id : variables_)
        mine[id] = values.count(id) ? values.at(id) : 0.0;
    return values_line(mine);
}

RemoteGauges::RemoteGauges(const VariableValues &start,
                           std::function<TableChoice(const std::string &)> table_for)
    : values_(start), table_for_(std::move(table_for)) {}

// The modules hold references to values_ and on_reload, so they are stopped here while both still
// exist.
RemoteGauges::~RemoteGauges() { stop(); }

// Finds the module by path and the gauge by its lower-case key, and returns a gauge already shown
// under that key. Otherwise it starts the module if needed and has it add the gauge.
SceneGauge *RemoteGauges::open_one(const std::string &path, const std::string *placed, std::string &why,
                                   bool &lacked) {
    // Cleared first, so that an early return does not leave an older answer standing.
    lacked = false;
    const std::string key = placed ? lower_case(*placed) : std::string();
    // The system's file names are of any case: one module file, one module.
    RemoteModule *module = nullptr;
    for (auto &known : modules_)
        if (lower_case(known->path()) == lower_case(path)) {
            module = known.get();
            for (auto &gauge : module->gauges())
                if (gauge->placed_key() == key)
                    return gauge.get();
        }
    if (!module) {
        if (!check_module_file(path, why))
            return nullptr;
        // on_reload is held by reference, so a handler assigned after the module was opened is
        // heard too.
        auto opened = std::make_unique<RemoteModule>(path, values_, table_for_(path), on_reload);
        opened->start();
        if (!opened->refused().empty()) {
            why = opened->refused();
            return nullptr;
        }
        // Kept after a start that was not refused; a refused module is destroyed on return, and a
        // later open of the same path tries afresh.
        modules_.push_back(std::move(opened));
        module = modules_.back().get();
    }
    return module->add_gauge(placed, why, lacked);
}

SceneGauge *RemoteGauges::open(const std::string &path, std::string &why) {
    // Each call overwrites chosen_lacking_, so chosen_gauge_lacking speaks of the latest open;
    // open_placed reports through its caller's flag and leaves it alone.
    return open_one(path, nullptr, why, chosen_lacking_);
}

SceneGauge *RemoteGauges::open_placed(const std::string &path, const std::string &gauge, std::string &why,
                                      bool &lacked) {
    return open_one(path, &gauge, why, lacked);
}

void RemoteGauges::tick() {
    for (auto &module : modules_)
        module->tick();
}

void RemoteGauges::watch() {
    for (auto &module : modules_)
        module->watch();
}

void RemoteGauges::stop() {
    for (auto &module : modules_)
        module->stop();
}

bool RemoteGauges::any_in_fault() const {
    for (const auto &module : modules_)
        if (module->in_fault())
            return true;
    return false;
}

} // namespace gaugebench
