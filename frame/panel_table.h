// The rows of a panel's table: each panel states its buttons, lamps, readouts
// and mouse areas once, in its own table (heading_panel/heading_table.h,
// mode_panel/mode_table.h), and both its module's records and the painter's
// pictures are made from those rows. Plain data, no Windows and no run-time:
// the cross-compiled module and the native painter read it alike.
#pragma once

#include <stdint.h>

namespace panel {

struct Spot {
    int32_t x;
    int32_t y;
};

struct Size {
    int32_t width;
    int32_t height;
};

// A mouse area's rectangle, relative to the area that encloses it.
struct Area {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Image flags: drawing flags handed to the host with each picture. The host
// reads them when it draws; gaugebench keeps them as the module set them and
// shows them in check's report, but draws every picture the same way.
inline constexpr uint32_t background_image_flags = 5;
inline constexpr uint32_t lamp_image_flags = 7;
inline constexpr uint32_t lamp_image_flags_low_bit_clear = 6; // one lamp's: 7 without its lowest bit
inline constexpr uint32_t readout_image_flags = 6;

// Special flags: further flags handed to the host with a readout, kept and
// reported by gaugebench, which draws every readout the same way.
inline constexpr uint32_t readout_special_flags_none = 0;
inline constexpr uint32_t readout_special_flags_bit_0 = 1;
inline constexpr uint32_t readout_special_flags_bit_1 = 2;

// A mode button with its lamp. The lamp's lit picture covers the button's
// footprint: both have their top-left pixel at `at`.
struct ModeButton {
    Spot at;                // the footprint's and the lit picture's top-left pixel
    int32_t lamp_picture;   // the lit picture's resource id
    uint32_t lamp_flags;    // the lamp's image flags
    uint32_t lamp_variable; // the host variable the lamp shows: lit while it is 1
    Area area;              // the button's mouse area, in the gauge; a press meets all of it
    uint32_t help_id;       // the area's help id
    uint32_t event;         // the event a press sends
};

// A readout and the dark box painted under it.
struct Readout {
    Spot at;                // the text's box, top-left corner in the gauge
    Size size;
    uint32_t char_count;    // characters shown
    uint32_t variable;      // the host variable shown
    uint32_t special_flags;
    Spot box_at;            // the painted box's top-left pixel
    int32_t box_width;
};

// The decrease and increase controls under a readout: a parent area with its
// help id and two child areas, relative to it.
struct AdjustGroup {
    Area area;              // in the gauge
    uint32_t help_id;
    Area decrease;
    uint32_t decrease_event;
    Area increase;
    uint32_t increase_event;
};

} // namespace panel
