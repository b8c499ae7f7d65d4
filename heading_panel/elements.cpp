// The element tree: the background, four lamps, then the course and heading readouts.
#include "heading_panel.h"
#include "record_builders.h"

using records::lamp;
using records::readout;

constinit IconElement hdg_lamp = lamp(200, {2, 3}, 7, 0x6A);
constinit IconElement lvl_lamp = lamp(300, {156, 3}, 7, 0x68);
constinit IconElement yd_lamp = lamp(400, {156, 37}, 7, 0x72);
constinit IconElement at_lamp = lamp(500, {156, 71}, 6, 0x7B);

constinit StringElement course_readout = readout({56, 52}, {50, 19}, 3, 0x2D, 0, format_course_readout);
constinit StringElement heading_readout = readout({56, 2}, {50, 19}, 3, 0x6B, 2, format_heading_readout);

constinit ElementHeader *panel_children[] = {
    &hdg_lamp.header,       &lvl_lamp.header,        &yd_lamp.header, &at_lamp.header,
    &course_readout.header, &heading_readout.header, nullptr,
};

constinit StaticImageElement panel_root = records::background(5, panel_children);
