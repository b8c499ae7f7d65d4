#include "bitmap_drawing.h"

#include "rules.h"

namespace gaugebench {

bool BitmapCache::draw(HDC dc, HMODULE module, int id, int x, int y, const std::string &owner,
                       std::string &why) {
    if (module != module_) {
        clear();
        module_ = module;
    }
    auto found = read_.find(id);
    if (found == read_.end()) {
        bench::BitmapResource bitmap;
        std::string reason;
        if (!bench::load_bitmap_resource(module, id, bitmap, reason)) {
            why = owner + ": " + reason + bench::rule_tag(bench::bitmap_rule(bitmap.problem));
            return false;
        }
        if (!bitmap.pixels_usable()) {
            why = owner + ": bitmap resource " + std::to_string(id) + " is too short for its rows" +
                  bench::rule_tag("bitmap-unreadable");
            return false;
        }
        found = read_.emplace(id, bitmap).first;
    }
    const bench::BitmapResource &bitmap = found->second;
    // A packed DIB is a BITMAPINFO: the header with its colour table behind it.
    SetDIBitsToDevice(dc, x, y, bitmap.width, bitmap.height, 0, 0, 0, bitmap.height, bitmap.bits,
                      reinterpret_cast<const BITMAPINFO *>(bitmap.header), DIB_RGB_COLORS);
    return true;
}

SIZE BitmapCache::size_of(int id) const {
    auto found = read_.find(id);
    if (found == read_.end())
        return {0, 0};
    return {found->second.width, found->second.height};
}

void BitmapCache::clear() {
    read_.clear();
    module_ = nullptr;
}

} // namespace gaugebench
