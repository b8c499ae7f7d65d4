// The element tree: the background, the seven lamps from AP to BC, then the
// two ALT-group, the speed and the Mach readouts.
#include "mode_panel.h"
#include "mode_table.h"
#include "record_builders.h"

using records::lamp;
using records::readout;

// constinit makes the compiler reject a record it cannot build at compile time, so each is
// complete before any code runs.
constinit IconElement ap_lamp = lamp(mode_table::ap);
constinit IconElement alt_lamp = lamp(mode_table::alt);
constinit IconElement nav_lamp = lamp(mode_table::nav);
constinit IconElement apr_lamp = lamp(mode_table::apr);
constinit IconElement spd_lamp = lamp(mode_table::spd);
constinit IconElement mch_lamp = lamp(mode_table::mch);
constinit IconElement bc_lamp = lamp(mode_table::bc);

// Each formatter writes its text into the readout it is paired with here; swapping two would make
// one readout's value appear in the other's box.
constinit StringElement altitude_readout = readout(mode_table::alt_left, format_altitude_readout);
constinit StringElement alt_right_readout = readout(mode_table::alt_right, format_alt_right_readout);
constinit StringElement speed_readout = readout(mode_table::speed, format_speed_readout);
constinit StringElement mach_readout = readout(mode_table::mach, format_mach_readout);

// Entries point at the header member, which lets lamps and readouts share one list. A new element
// goes in before the closing null.
constinit ElementHeader *panel_children[] = {
    &ap_lamp.header,          &alt_lamp.header,          &nav_lamp.header,      &apr_lamp.header,
    &spd_lamp.header,         &mch_lamp.header,          &bc_lamp.header,
    &altitude_readout.header, &alt_right_readout.header, &speed_readout.header, &mach_readout.header,
    nullptr,
};

constinit StaticImageElement panel_root = records::background(panel::background_image_flags, panel_children);
