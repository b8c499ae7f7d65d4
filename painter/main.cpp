// painter <scene> <out_dir>: paints one panel's pictures into out_dir as
// .bmp files, for the module's resource script to take in.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "panel_art.h"

namespace {
struct Scene {
    std::string_view name;
    PanelArt (*paint)();
};

constexpr Scene scenes[] = {
    {"heading", heading_panel_art}, // taviron.AP_B
    {"mode", mode_panel_art},       // taviron.AP_A
};

int usage(const char *program) {
    std::fprintf(stderr,
                 "usage: %s <scene> <out_dir>\n"
                 "  scene: heading or mode\n"
                 "  writes background.bmp and lit_<id>.bmp into out_dir\n",
                 program);
    return 2;
}

void write_file(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 3)
        return usage(argv[0]);
    const std::string_view name = argv[1];
    const Scene *scene = nullptr;
    for (const Scene &candidate : scenes)
        if (candidate.name == name)
            scene = &candidate;
    if (scene == nullptr) {
        std::fprintf(stderr, "%s: unknown scene '%s'\n", argv[0], argv[1]);
        return usage(argv[0]);
    }

    try {
        const std::filesystem::path out_dir = argv[2];
        std::error_code error;
        std::filesystem::create_directories(out_dir, error);
        if (error)
            throw std::runtime_error("cannot create directory " + out_dir.string() + ": " + error.message());
        for (const PictureFile &file : picture_files(scene->paint()))
            write_file(out_dir / file.name, file.bytes);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        return 1;
    }
    return 0;
}
