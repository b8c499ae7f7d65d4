// Placing live gauges on a panel window's background and composing them.
#include "panel_scene.h"

#include <algorithm>
#include <map>
#include <utility>

#include <ctype.h>

#include "bitmap_file.h"
#include "path_names.h"
#include "picture_canvas.h"
#include "wide_text.h"

namespace gaugebench {

namespace {

// A panel line's gauge part as lines are matched: without case.
std::string gauge_key(std::string text) {
    for (char &c : text)
        c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// Where a gauge of own size `own` lies for its panel line: its own size, its
// WIDTH with the height that keeps its shape (rounded to the nearest pixel),
// or WIDTH x HEIGHT.
RECT placed_box(const PanelGauge &placed, SIZE own) {
    int width = placed.width > 0 ? placed.width : int(own.cx);
    int height = placed.height;
    if (placed.width <= 0)
        height = own.cy;
    else if (height <= 0)
        height = int((int64_t(own.cy) * placed.width + own.cx / 2) / own.cx);
    // A flat gauge scaled down may round to height 0, and a tall one may pass the limit: 10 x 1000
    // at WIDTH 100 gives 10000, cut to 4096.
    width = std::min(std::max(width, 1), largest_panel_side);
    height = std::min(std::max(height, 1), largest_panel_side);
    return {placed.x, placed.y, placed.x + width, placed.y + height};
}

// The background bitmap with the stand-ins drawn on it, on a canvas of the
// window's size.
Picture base_picture(const Picture &background, const std::vector<StandIn> &stand_ins, SIZE size) {
    Canvas canvas(size.cx, size.cy);
    // Without a canvas the empty picture makes compose() start from black.
    if (!canvas.ok())
        return {};
    if (background.width > 0) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = background.width;
        // A negative height tells GDI that the first row is the top one.
        info.bmiHeader.biHeight = -background.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(canvas.dc(), 0, 0, background.width, background.height, 0, 0, 0,
                          background.height, background.pixels.data(), &info, DIB_RGB_COLORS);
    }
    for (const StandIn &stand_in : stand_ins)
        draw_stand_in(canvas.dc(), stand_in);
    return canvas.picture();
}

} // namespace

bool PanelScene::open_module(const std::string &path, std::string &why) {
    SceneGauge *gauge = set_.open(path, why);
    if (!gauge)
        return false;
    const SIZE size = gauge->size();
    title_ = utf8_from_ansi(gauge->name()) + " - " + file_name(path);
    size_ = size;
    gauges_.push_back({gauge, {0, 0, size.cx, size.cy}});
    return true;
}

void PanelScene::open_window(const PanelWindow &window, std::vector<PanelProblem> &problems) {
    title_ = window.title.empty() ? window.section : window.title;
    Picture background;
    if (!window.background.empty()) {
        std::string why;
        if (read_bitmap_file(window.background, background, why))
            title_ += " - " + file_name(window.background);
        else
            problems.push_back({window.background_line, window.background_where + ": " + why});
    }
    // The canvas grows right and down to hold the bitmap and the boxes; what lies left of or above
    // 0 is cut off.
    LONG right = background.width, bottom = background.height;
    // The gauge of each module and gauge part opened so far; null for one
    // that did not open (reported at its first line only).
    std::map<std::pair<int, std::string>, SceneGauge *> opened;
    std::map<std::pair<int, std::string>, bool> lacking;  // opened, but the gauge is not in it
    for (const PanelGauge &placed : window.gauges) {
        std::string why_not = placed.why_not;
        if (!placed.path.empty()) {
            const auto key = std::make_pair(placed.module, gauge_key(placed.gauge));
            // Has to be worked out before opened[key], which adds a null entry for a new key.
            // "radios!Com1" and "radios!COM1" make the same key and share one gauge.
            const bool first = opened.find(key) == opened.end();
            SceneGauge *&gauge = opened[key];
            std::string why;
            bool &lacked = lacking[key];
            if (first)
                gauge = set_.open_placed(placed.path, placed.gauge, why, lacked);
            if (gauge) {
                const RECT box = placed_box(placed, gauge->size());
                right = std::max(right, box.right);
                bottom = std::max(bottom, box.bottom);
                gauges_.push_back({gauge, box, 0, placed.name});
                continue;
            }
            if (first)
                problems.push_back({placed.line, placed.where + ": " + (lacked ? placed.name : placed.path) +
                                                     ": " + why});
            why_not = lacked ? "no such gauge" : "does not open";
        }
        if (placed.has_box()) {
            const RECT box = placed_box(placed, {placed.width, placed.height});
            right = std::max(right, box.right);
            bottom = std::max(bottom, box.bottom);
            stand_ins_.push_back({box, placed.name, why_not});
        }
    }
    size_ = {std::min<LONG>(std::max<LONG>(right, 1), largest_panel_side),
             std::min<LONG>(std::max<LONG>(bottom, 1), largest_panel_side)};
    if (background.width > 0 || !stand_ins_.empty())
        base_ = base_picture(background, stand_ins_, size_);
}

bool PanelScene::shows_one_gauge() const {
    // The gauge's picture can replace a composed one only if both would be the same: nothing
    // beneath it, and box, canvas, own size and picture all matching. A gauge placed at 10, 0
    // fails on its left edge.
    if (gauges_.size() != 1 || base_.width != 0)
        return false;
    const RECT &box = gauges_[0].box;
    const SIZE own = gauges_[0].gauge->size();
    const Picture &picture = gauges_[0].gauge->picture();
    return box.left == 0 && box.top == 0 && box.right == size_.cx && box.bottom == size_.cy &&
           box.right == own.cx && box.bottom == own.cy && picture.width == own.cx &&
           picture.height == own.cy;
}

const Picture &PanelScene::picture() const {
    return shows_one_gauge() ? gauges_[0].gauge->picture() : picture_;
}

bool PanelScene::compose() {
    bool changed = !composed_;
    // Runs through all gauges even once a change is found: a serial left unrecorded would count as
    // a change again at the next call.
    for (PlacedGauge &placed : gauges_) {
        const unsigned serial = placed.gauge->picture_serial();
        changed = changed || serial != placed.serial;
        placed.serial = serial;
    }
    composed_ = true;
    if (!changed || shows_one_gauge())
        return changed;
    // Started afresh from the base, so nothing of the last frame stays behind.
    if (base_.width > 0) {
        picture_ = base_;
    } else {
        picture_.width = size_.cx;
        picture_.height = size_.cy;
        picture_.pixels.assign(size_t(size_.cx) * size_.cy, 0);
    }
    for (PlacedGauge &placed : gauges_) {
        const RECT &box = placed.box;
        const Picture shown = resized(placed.gauge->picture(), box.right - box.left, box.bottom - box.top);
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const int cx = box.left + x, cy = box.top + y;
                // A box may start left of or above 0 or reach past the largest side, so each pixel
                // is checked before it is written.
                if (cx >= 0 && cy >= 0 && cx < size_.cx && cy < size_.cy)
                    picture_.pixels[size_t(cy) * size_.cx + cx] = shown.at(x, y);
            }
    }
    return true;
}

// When no gauge is hit, gauge_x and gauge_y are left as they were.
SceneGauge *PanelScene::gauge_at(int x, int y, int &gauge_x, int &gauge_y) const {
    const PlacedGauge *placed = placed_at(x, y, gauge_x, gauge_y);
    return placed ? placed->gauge : nullptr;
}

const PlacedGauge *PanelScene::placed_at(int x, int y, int &gauge_x, int &gauge_y) const {
    // The last gauge drawn lies on top.
    for (auto placed = gauges_.rbegin(); placed != gauges_.rend(); ++placed) {
        const RECT &box = placed->box;
        if (x < box.left || y < box.top || x >= box.right || y >= box.bottom)
            continue;
        // Maps the centre of the canvas pixel: in a box 100 wide showing a gauge 200 wide, offset
        // 30 gives (2 * 30 + 1) * 200 / (2 * 100) = 61. The offset is below the box's side, so the
        // result stays below the gauge's own.
        const SIZE own = placed->gauge->size();
        // The same source pixel that resized() shows there.
        gauge_x = int((int64_t(2 * (x - box.left) + 1) * own.cx) / (2 * (box.right - box.left)));
        gauge_y = int((int64_t(2 * (y - box.top) + 1) * own.cy) / (2 * (box.bottom - box.top)));
        return &*placed;
    }
    return nullptr;
}

const StandIn *PanelScene::stand_in_at(int x, int y) const {
    for (auto stand_in = stand_ins_.rbegin(); stand_in != stand_ins_.rend(); ++stand_in) {
        const RECT &box = stand_in->box;
        if (x >= box.left && y >= box.top && x < box.right && y < box.bottom)
            return &*stand_in;
    }
    return nullptr;
}

} // namespace gaugebench
