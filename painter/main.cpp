// painter <scene> <out_dir>: paints one panel's pictures into out_dir as
// .bmp files, with pictures.rc, the resource lines that name them, for the
// module's resource script to include.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "scenes.h"

namespace {
// Returns 2 for a wrong command line, which sets it apart from the 1 of a run that failed.
int usage(const char *program) {
    std::fprintf(stderr, "usage: %s <scene> <out_dir>\n  scene:", program);
    for (const painter::Scene &scene : painter::scenes())
        std::fprintf(stderr, " %.*s", static_cast<int>(scene.name.size()), scene.name.data());
    std::fprintf(stderr, "\n  writes background.bmp, lit_<id>.bmp and pictures.rc, the resource lines\n"
                         "  that name them, into out_dir\n");
    return 2;
}

void write_file(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the last buffered bytes, so a write that fails only then is
    // still caught. A file that could not be opened ends up at the same test.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 3)
        return usage(argv[0]);
    const painter::Scene *scene = painter::find_scene(argv[1]);
    if (scene == nullptr) {
        std::fprintf(stderr, "%s: unknown scene '%s'\n", argv[0], argv[1]);
        return usage(argv[0]);
    }

    // Exceptions from painting, such as a pixel off the canvas, and from writing end in the
    // handler below: one line on stderr and exit code 1. Files written before the failure stay in
    // the directory.
    try {
        const std::filesystem::path out_dir = argv[2];
        std::error_code error;
        // A directory that already exists is no error, so a repeated run overwrites its files.
        std::filesystem::create_directories(out_dir, error);
        if (error)
            throw std::runtime_error("cannot create directory " + out_dir.string() + ": " + error.message());
        for (const painter::PictureFile &file : painter::picture_files(scene->paint()))
            write_file(out_dir / file.name, file.bytes);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        return 1;
    }
    return 0;
}
