// The element tree: the background, the seven lamps from AP to BC, then the
// two ALT-group, the speed and the Mach readouts.
#include "mode_panel.h"
#include "record_builders.h"

using records::lamp;
using records::readout;

constinit IconElement ap_lamp = lamp(200, {5, 3}, 7, 0x67);
constinit IconElement alt_lamp = lamp(300, {51, 3}, 7, 0x6C);
constinit IconElement nav_lamp = lamp(400, {97, 3}, 7, 0x69);
constinit IconElement apr_lamp = lamp(500, {144, 3}, 7, 0x70);
constinit IconElement spd_lamp = lamp(600, {190, 3}, 7, 0x73);
constinit IconElement mch_lamp = lamp(700, {237, 3}, 7, 0x75);
constinit IconElement bc_lamp = lamp(800, {284, 3}, 7, 0x71);

constinit StringElement altitude_readout = readout({1, 42}, {62, 19}, 5, 0x6D, 1, format_altitude_readout);
constinit StringElement alt_right_readout = readout({72, 42}, {62, 19}, 5, 0x78, 0, format_alt_right_readout);
constinit StringElement speed_readout = readout({170, 42}, {46, 19}, 3, 0x74, 0, format_speed_readout);
constinit StringElement mach_readout = readout({243, 42}, {46, 19}, 3, 0x76, 0, format_mach_readout);

constinit ElementHeader *panel_children[] = {
    &ap_lamp.header,          &alt_lamp.header,          &nav_lamp.header,      &apr_lamp.header,
    &spd_lamp.header,         &mch_lamp.header,          &bc_lamp.header,
    &altitude_readout.header, &alt_right_readout.header, &speed_readout.header, &mach_readout.header,
    nullptr,
};

constinit StaticImageElement panel_root = records::background(5, panel_children);
