// Loading a module: its image in memory, the order of the checks, its
// background bitmap, and letting it go again.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "bitmap_resource.h"
#include "gauge_bench.h"
#include "service_tables.h"

namespace bench {

namespace {

// A path in UTF-8 as the wide calls take it; an invalid sequence becomes U+FFFD.
std::wstring utf16_path(const char *path) {
    const int count = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring wide(size_t(count > 0 ? count : 1), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), count);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

} // namespace

GaugeHost::GaugeHost() { live_hosts().push_back(this); }

GaugeHost::~GaugeHost() {
    unload();
    auto &hosts = live_hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

bool GaugeHost::load(const char *path) {
    unload();
    error_.clear();
    const bool ok = map_image(path) && check_exports() && check_gauge() && check_elements() &&
                    read_gauge_size() && capture_mouse_areas();
    if (!ok)
        unload();
    return ok;
}

bool GaugeHost::fail(const std::string &what) {
    error_ = what;
    return false;
}

bool GaugeHost::map_image(const char *path) {
    module_ = LoadLibraryW(utf16_path(path).c_str());
    if (!module_)
        return fail(std::string("cannot load ") + path + ": Windows error " +
                    std::to_string(GetLastError()));
    // The loader has checked the headers; they give the extent of the image.
    image_ = reinterpret_cast<const uint8_t *>(module_);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(image_);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS32 *>(image_ + dos->e_lfanew);
    image_size_ = nt->OptionalHeader.SizeOfImage;
    for (const GaugeHost *other : live_hosts())
        if (other != this && other->module_ == module_) {
            FreeLibrary(module_);
            module_ = nullptr;
            return fail(std::string(path) + " is loaded by another GaugeHost already");
        }
    return true;
}

bool GaugeHost::contains(const void *p, size_t size) const {
    const uintptr_t start = reinterpret_cast<uintptr_t>(image_);
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    return image_ && at >= start && size <= image_size_ && at - start <= image_size_ - size;
}

// The root's bitmap resource, read by the one reader of the module's bitmaps
// that the format checks and the pictures use too; its header gives the
// gauge's size.
bool GaugeHost::read_gauge_size() {
    const int32_t id = root_->header.resource_id;
    const std::string name = "bitmap resource " + std::to_string(id) + " of element 0 (the root)";
    if (id <= 0 || id > 0xFFFF)
        return fail("element 0 (the root): resource_id " + std::to_string(id) +
                    " names no bitmap resource");
    BitmapResource bitmap;
    std::string why;
    if (load_bitmap_resource(module_, id, bitmap, why)) {
        gauge_size_ = {bitmap.width, bitmap.height};
        return true;
    }
    const BITMAPINFOHEADER *header = bitmap.header;
    switch (bitmap.problem) {
    case BitmapProblem::missing:
        return fail(name + " is missing from the module");
    case BitmapProblem::short_body:
        return fail(name + ": " + std::to_string(bitmap.size) +
                    " bytes, too short for a bitmap header");
    case BitmapProblem::header_size:
        return fail(name + ": header size " + std::to_string(header->biSize) +
                    ", expected a BITMAPINFOHEADER");
    case BitmapProblem::size:
        return fail(name + ": size " + std::to_string(header->biWidth) + " x " +
                    std::to_string(header->biHeight));
    default: {
        // The reader's own words, after its "bitmap N".
        const size_t colon = why.find(':');
        return fail(name + (colon == std::string::npos ? ": " + why : why.substr(colon)));
    }
    }
}

void GaugeHost::unload() {
    if (module_)
        FreeLibrary(module_);
    module_ = nullptr;
    image_ = nullptr;
    image_size_ = 0;
    linkage_ = nullptr;
    import_table_ = nullptr;
    services_entry_ = nullptr;
    gauge_ = nullptr;
    root_ = nullptr;
    elements_.clear();
    names_.clear();
    children_.clear();
    lamps_.clear();
    readouts_.clear();
    mouse_areas_.clear();
    absolute_boxes_.clear();
    gauge_size_ = {0, 0};
    installed_list_ = nullptr;
    saw_installed_list_ = false;
    text_buffers_.clear();
    if (watcher_)
        watcher_->module_unloaded(*this);
}

} // namespace bench
