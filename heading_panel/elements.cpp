// The element tree: the background, four lamps, then the course and heading readouts.
#include "heading_panel.h"
#include "heading_table.h"
#include "record_builders.h"

using records::lamp;
using records::readout;

// Makes the panel's elements from the heading_table rows and ties them together: panel_root is
// built on panel_children, which points at the header inside each lamp and readout. Everything is
// constinit, so a record that needed run-time initialization would not compile.
constinit IconElement hdg_lamp = lamp(heading_table::hdg);
constinit IconElement lvl_lamp = lamp(heading_table::lvl);
constinit IconElement yd_lamp = lamp(heading_table::yd);
constinit IconElement at_lamp = lamp(heading_table::at);

constinit StringElement course_readout = readout(heading_table::course, format_course_readout);
constinit StringElement heading_readout = readout(heading_table::heading, format_heading_readout);

// The nullptr closes the list, so a new element's header goes before it.
constinit ElementHeader *panel_children[] = {
    &hdg_lamp.header,       &lvl_lamp.header,        &yd_lamp.header, &at_lamp.header,
    &course_readout.header, &heading_readout.header, nullptr,
};

constinit StaticImageElement panel_root = records::background(panel::background_image_flags, panel_children);
