// The record rules: what a loaded module's records show wrong or make
// unreachable in the host, read from the records alone. The mouse areas are
// judged by the bench's hit rule (gauge_bench.h), the fonts by what this
// machine has installed.
#include <windows.h>

#include <string.h>

#include <algorithm>
#include <map>

#include "element_records.h"
#include "gauge_bench.h"

namespace bench {

namespace {

std::string box_words(const Box &b) {
    return "x " + std::to_string(b.x) + " to " + std::to_string(int64_t{b.x} + b.width - 1) + ", y " +
           std::to_string(b.y) + " to " + std::to_string(int64_t{b.y} + b.height - 1);
}

bool within(const Box &inner, const Box &outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           int64_t{inner.x} + inner.width <= int64_t{outer.x} + outer.width &&
           int64_t{inner.y} + inner.height <= int64_t{outer.y} + outer.height;
}

Box overlap(const Box &a, const Box &b) {
    const int64_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int64_t right = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t bottom = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

const Rule *rule(const char *id) { return find_rule(id); }

constexpr int reachable = -2;

// Whether some click meets child area `area`, whose clipped box is given:
// reachable if so, else the area that most of its box meets first (-1: none
// in particular), with others set when parts of it meet other areas. What a click meets depends only on which areas' boxes hold
// the pixel, so the box is cut along every edge of the boxes that reach into
// it, and one pixel of each piece tried. Where more than a few hundred boxes
// reach in, the area is taken as reachable: no judgement is better than one
// that takes minutes.
int unreachable(const GaugeHost &host, size_t area, const Box &clipped, bool &others) {
    std::vector<int64_t> xs = {clipped.x, int64_t{clipped.x} + clipped.width};
    std::vector<int64_t> ys = {clipped.y, int64_t{clipped.y} + clipped.height};
    for (size_t j = 0; j < host.mouse_areas().size(); ++j) {
        const Box b = overlap(host.absolute_box(j), clipped);
        if (j == area || b.width == 0)
            continue;
        xs.insert(xs.end(), {b.x, int64_t{b.x} + b.width});
        ys.insert(ys.end(), {b.y, int64_t{b.y} + b.height});
        if (xs.size() > 512)
            return reachable;
    }
    for (auto *edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    std::map<int, int64_t> first;  // the area each piece meets, by its pixels
    for (size_t a = 0; a + 1 < xs.size(); ++a)
        for (size_t b = 0; b + 1 < ys.size(); ++b) {
            const int hit = host.hit_test(int(xs[a]), int(ys[b])).area;
            if (hit == int(area))
                return reachable;
            first[hit] += (xs[a + 1] - xs[a]) * (ys[b + 1] - ys[b]);
        }
    others = first.size() > 1;
    int shadow = -1;
    int64_t most = 0;
    for (auto [a, n] : first)
        if (n > most)
            shadow = a, most = n;
    return shadow;
}

// The gauge, the areas' boxes against their parents and the gauge, and
// which child areas some click can meet.
void area_findings(const GaugeHost &host, std::vector<Finding> &out) {
    const auto &areas = host.mouse_areas();
    const SIZE size = host.gauge_size();
    const Box gauge = {0, 0, size.cx, size.cy};
    std::vector<size_t> open;        // the parents enclosing the area now read
    for (size_t i = 0; i < areas.size(); ++i) {
        const MouseArea &area = *areas[i];
        if (area.kind == mouse_end_of_list)
            break;
        if (area.kind == mouse_end_of_parent) {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        const std::string name = "mouse area " + std::to_string(i);
        const Box box = host.absolute_box(i);
        // The clipped box: where it and every parent enclosing it hold a pixel.
        Box clipped = overlap(box, gauge);
        for (size_t p : open)
            clipped = overlap(clipped, host.absolute_box(p));
        const bool whole = i == 0 && area.box.x == 0 && area.box.y == 0 && area.box.width == 0 &&
                           area.box.height == 0;
        if (!whole && (area.box.width == 0 || area.box.height == 0)) {
            out.push_back({rule("area-zero-size"), name + ": width " + std::to_string(area.box.width) +
                                                       ", height " + std::to_string(area.box.height) +
                                                       ": it holds no pixel"});
        } else if (open.empty() && !within(box, gauge)) {
            out.push_back({rule("area-outside-gauge"),
                           name + ": " + box_words(box) + " reaches outside the gauge (" +
                               box_words(gauge) + ")"});
        } else if (!open.empty() && !within(box, host.absolute_box(open.back()))) {
            out.push_back({rule("area-outside-parent"),
                           name + ": " + box_words(box) + " reaches outside its parent, mouse area " +
                               std::to_string(open.back()) + " (" +
                               box_words(host.absolute_box(open.back())) + ")" +
                               (clipped.width == 0 ? ": no part of it can be clicked" : "")});
        } else if (area.kind == mouse_child && clipped.width > 0) {
            bool others = false;
            if (const int shadow = unreachable(host, i, clipped, others); shadow != reachable)
                out.push_back({rule("area-unreachable"),
                               name + ": " + box_words(box) + ": every click there meets " +
                                   (shadow >= 0 ? "mouse area " + std::to_string(shadow) : "another area") +
                                   (others ? " or another area" : "") + " first"});
        }
        if (area.kind == mouse_parent)
            open.push_back(i);
    }
}

int CALLBACK note_family(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM found) {
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

bool font_installed(const std::string &face) {
    static std::map<std::string, bool> known;
    auto at = known.find(face);
    if (at != known.end())
        return at->second;
    LOGFONTA wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    strncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExA(dc, &wanted, note_family, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    known[face] = found;
    return found;
}

void font_findings(const GaugeHost &host, std::vector<Finding> &out) {
    for (const Readout &readout : host.readouts()) {
        const std::string face(readout.record->font_name,
                               strnlen(readout.record->font_name, sizeof readout.record->font_name));
        const std::string name = host.element_name(readout.element);
        if (face.empty())
            out.push_back({rule("font-empty"), name + ": its font name is empty"});
        else if (!font_installed(face))
            out.push_back({rule("font-not-installed"),
                           name + ": its font " + quoted_bytes(face.data(), face.size()) + " is not installed on this machine"});
    }
}

// Every element of the tree whose record the bench does not read, once.
void unread_findings(const GaugeHost &host, std::vector<Finding> &out) {
    for (size_t n = 0; n < host.elements().size(); ++n) {
        const uint32_t kind = host.elements()[n].header->kind;
        if (!element_kind_read(kind))
            out.push_back({rule("element-kind-unread"),
                           host.element_name(n) + ": the bench does not read elements of kind " +
                               std::to_string(kind) + " (it reads " + element_kinds_read_words() +
                               "), so this element's own fields and callbacks are not judged"});
    }
}

} // namespace

std::vector<Finding> record_findings(const GaugeHost &host) {
    std::vector<Finding> out;
    if (!host.gauge())
        return out;
    if (host.gauge()->width == 0)
        out.push_back({rule("gauge-width-zero"), "GaugeHeader: width 0"});
    area_findings(host, out);
    font_findings(host, out);
    unread_findings(host, out);
    return out;
}

} // namespace bench
