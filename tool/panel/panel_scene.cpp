// Placing live gauges on a panel window's background and composing them.
#include "panel_scene.h"

#include <algorithm>

#include "picture_canvas.h"

namespace gaugebench {

namespace {

std::string file_name(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A .bmp file read through GDI: LoadImage gives a DIB section, drawn onto a
// canvas of its size. Empty if the file is no bitmap.
Picture bitmap_file(const std::string &path) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap)
        return {};
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    Canvas canvas(info.bmWidth, info.bmHeight);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(canvas.dc(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    return canvas.picture();
}

} // namespace

bool PanelScene::open_module(const std::string &path, const VariableValues &start,
                             std::string &why) {
    auto gauge = std::make_unique<LiveGauge>();
    if (!gauge->open(path, start, why))
        return false;
    const SIZE size = gauge->size();
    title_ = gauge->name() + " - " + file_name(path);
    size_ = size;
    gauges_.push_back({std::move(gauge), {0, 0, size.cx, size.cy}});
    return true;
}

void PanelScene::open_window(const PanelWindow &window, const VariableValues &start,
                             std::vector<std::string> &problems) {
    title_ = window.section;
    if (!window.background.empty()) {
        background_ = bitmap_file(window.background);
        if (background_.width == 0)
            problems.push_back(window.background + ": not a bitmap that Windows can read");
        else
            title_ += " - " + file_name(window.background);
    }
    LONG right = background_.width, bottom = background_.height;
    for (const PanelGauge &placed : window.gauges) {
        auto gauge = std::make_unique<LiveGauge>();
        std::string why;
        if (!gauge->open(placed.path, start, why)) {
            problems.push_back(placed.path + ": " + why);
            continue;
        }
        const SIZE own = gauge->size();
        const int height = placed.height > 0
                               ? placed.height
                               : std::max(1, int((int64_t(own.cy) * placed.width + own.cx / 2) / own.cx));
        const RECT box = {placed.x, placed.y, placed.x + placed.width, placed.y + height};
        right = std::max(right, box.right);
        bottom = std::max(bottom, box.bottom);
        gauges_.push_back({std::move(gauge), box});
    }
    size_ = {std::max<LONG>(right, 1), std::max<LONG>(bottom, 1)};
}

void PanelScene::close() {
    for (PlacedGauge &placed : gauges_)
        placed.gauge->close();
}

bool PanelScene::shows_one_gauge() const {
    return gauges_.size() == 1 && background_.width == 0 && gauges_[0].box.left == 0 &&
           gauges_[0].box.top == 0 && gauges_[0].box.right == size_.cx &&
           gauges_[0].box.bottom == size_.cy;
}

const Picture &PanelScene::picture() const {
    return shows_one_gauge() ? gauges_[0].gauge->picture() : picture_;
}

bool PanelScene::next_frame() {
    bool changed = !composed_;
    for (PlacedGauge &placed : gauges_)
        changed = placed.gauge->next_frame() || changed;
    composed_ = true;
    if (!changed || shows_one_gauge())
        return changed;
    picture_.width = size_.cx;
    picture_.height = size_.cy;
    picture_.pixels.assign(size_t(size_.cx) * size_.cy, 0);
    for (int y = 0; y < background_.height && y < size_.cy; ++y)
        for (int x = 0; x < background_.width && x < size_.cx; ++x)
            picture_.pixels[size_t(y) * size_.cx + x] = background_.at(x, y);
    for (PlacedGauge &placed : gauges_) {
        const RECT &box = placed.box;
        const Picture shown = resized(placed.gauge->picture(), box.right - box.left, box.bottom - box.top);
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const int cx = box.left + x, cy = box.top + y;
                if (cx >= 0 && cy >= 0 && cx < size_.cx && cy < size_.cy)
                    picture_.pixels[size_t(cy) * size_.cx + cx] = shown.at(x, y);
            }
    }
    return true;
}

LiveGauge *PanelScene::gauge_at(int x, int y, int &gauge_x, int &gauge_y) const {
    // The last gauge drawn lies on top.
    for (auto placed = gauges_.rbegin(); placed != gauges_.rend(); ++placed) {
        const RECT &box = placed->box;
        if (x < box.left || y < box.top || x >= box.right || y >= box.bottom)
            continue;
        const SIZE own = placed->gauge->size();
        // The same source pixel that resized() shows there.
        gauge_x = int((int64_t(2 * (x - box.left) + 1) * own.cx) / (2 * (box.right - box.left)));
        gauge_y = int((int64_t(2 * (y - box.top) + 1) * own.cy) / (2 * (box.bottom - box.top)));
        return placed->gauge.get();
    }
    return nullptr;
}

} // namespace gaugebench
