/*
 * Encodes the background and one lit picture per lamp as bitmap files in memory, and builds the
 * resource script alongside them so that ids and file names agree. Nothing is written to disk
 * here.
 */
#include <string>

#include "bmp_writer.h"
#include "lit_picture.h"
#include "panel_art.h"

namespace painter {

namespace {
void add_resource_line(std::string &script, int id, const std::string &file) {
    script += std::to_string(id) + " BITMAP \"" + file + "\"\n";
}
} // namespace

std::vector<PictureFile> picture_files(const PanelArt &art) {
    std::vector<PictureFile> files;
    std::string script = "// The panel's pictures, as the painter wrote them.\n";
    files.push_back({"background.bmp", encode_bmp_file(art.background, art.background_pels_per_metre)});
    // The name is read back from the entry just pushed, so this line must directly follow its
    // push_back.
    add_resource_line(script, background_picture_id, files.back().name);
    for (const Lamp &lamp : art.lamps) {
        files.push_back({"lit_" + std::to_string(lamp.picture_id) + ".bmp",
                         encode_bmp_file(make_lit_picture(art.background, lamp.x, lamp.y),
                                         lit_pels_per_metre)});
        add_resource_line(script, lamp.picture_id, files.back().name);
    }
    files.push_back({"pictures.rc", std::vector<std::uint8_t>(script.begin(), script.end())});
    return files;
}

} // namespace painter
