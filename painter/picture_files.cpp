#include "bmp_writer.h"
#include "lit_picture.h"
#include "panel_art.h"

std::vector<PictureFile> picture_files(const PanelArt &art) {
    std::vector<PictureFile> files;
    files.push_back({"background.bmp", encode_bmp_file(art.background, art.background_pels_per_metre)});
    for (const Lamp &lamp : art.lamps)
        files.push_back({"lit_" + std::to_string(lamp.picture_id) + ".bmp",
                         encode_bmp_file(make_lit_picture(art.background, lamp.x, lamp.y),
                                         lit_pels_per_metre)});
    return files;
}
