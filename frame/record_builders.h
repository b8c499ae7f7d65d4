// Small builders so that a panel's records read like the rows of its tables.
// Every field a builder does not name is zero or null.
#pragma once

#include "module_frame.h"
#include "panel_table.h"

namespace records {

// The root: the background picture (resource 100) at the gauge's origin.
constexpr StaticImageElement background(uint32_t image_flags, ElementHeader **children) {
    return {.header = {.kind = element_static_image,
                       .resource_id = 100,
                       .position = {0, 0},
                       .gauge = &gauge_header,
                       .children = children,
                       .failures = nullptr,
                       .image_flags = image_flags,
                       .special_flags = 0}};
}

// A mode lamp: one lit picture over its button's footprint, shown while the
// host variable is 1.
constexpr IconElement lamp(int32_t resource_id, Point position, uint32_t image_flags,
                           uint32_t variable_id) {
    return {.header = {.kind = element_icon,
                       .resource_id = resource_id,
                       .position = position,
                       .gauge = &gauge_header,
                       .children = nullptr,
                       .failures = failure_list,
                       .image_flags = image_flags,
                       .special_flags = 0},
            .source = {.id = variable_id},
            .callback = lamp_index_from_flag,
            .picture_count = 1};
}

// A readout: cyan "Courier New" text on black, centred on one line.
constexpr StringElement readout(Point position, Extent size, uint32_t char_count,
                                uint32_t variable_id, uint32_t special_flags,
                                ReadoutCallback formatter) {
    return {.header = {.kind = element_string,
                       .resource_id = -1,
                       .position = position,
                       .gauge = &gauge_header,
                       .children = nullptr,
                       .failures = failure_list,
                       .image_flags = panel::readout_image_flags,
                       .special_flags = special_flags},
            .sources = {{.id = variable_id}, {.id = 0}, {.id = 0}},
            .callback = formatter,
            .text = nullptr,
            .size = size,
            .fore_colour = 0x00DFDF3F,
            .back_colour = 0x00000000,
            .highlight_colour = 0x005C5C5C,
            .font_name = "Courier New",
            .font_weight = 400,
            .font_charset = 1,
            .text_flags = 0x25,
            .char_count = char_count};
}

// Mouse areas. A parent carries the help id, a child the cursor, flags and event.
constexpr MouseArea parent(Box box, uint32_t help_id) {
    return {.kind = mouse_parent, .box = box, .cursor = -1, .help_id = help_id};
}

constexpr MouseArea child(Box box, int32_t cursor, uint32_t mouse_flags, uint32_t event_id) {
    return {.kind = mouse_child, .box = box, .cursor = cursor, .mouse_flags = mouse_flags,
            .event_id = event_id};
}

constexpr MouseArea end_of_parent() { return {.kind = mouse_end_of_parent, .cursor = -1}; }
constexpr MouseArea end_of_list() { return {.kind = mouse_end_of_list, .cursor = -1}; }

// The flags and cursors of the two kinds of control. Mouse flags are the
// host's; of them gaugebench's view reads bit 21 (0x00200000, the adjust
// controls'): a held press repeats its event.
constexpr uint32_t button_flags = 0x20000000;
constexpr uint32_t adjust_flags = 0x20200000;
constexpr int32_t button_cursor = 5;
constexpr int32_t decrease_cursor = 2;
constexpr int32_t increase_cursor = 1;

// The records of a panel table's rows.

constexpr Box box_of(panel::Area area) { return {area.x, area.y, area.width, area.height}; }

constexpr IconElement lamp(const panel::ModeButton &button) {
    return lamp(button.lamp_picture, {button.at.x, button.at.y}, button.lamp_flags, button.lamp_variable);
}

constexpr StringElement readout(const panel::Readout &row, ReadoutCallback formatter) {
    return readout({row.at.x, row.at.y}, {row.size.width, row.size.height}, row.char_count, row.variable,
                   row.special_flags, formatter);
}

// A button's area: the parent with its help id, the press over all of it.
constexpr MouseArea button_area(const panel::ModeButton &button) {
    return parent(box_of(button.area), button.help_id);
}
constexpr MouseArea button_press(const panel::ModeButton &button) {
    return child(Box{0, 0, button.area.width, button.area.height}, button_cursor, button_flags, button.event);
}

// An adjust group: the parent, its decrease and its increase control.
constexpr MouseArea adjust_area(const panel::AdjustGroup &group) {
    return parent(box_of(group.area), group.help_id);
}
constexpr MouseArea decrease(const panel::AdjustGroup &group) {
    return child(box_of(group.decrease), decrease_cursor, adjust_flags, group.decrease_event);
}
constexpr MouseArea increase(const panel::AdjustGroup &group) {
    return child(box_of(group.increase), increase_cursor, adjust_flags, group.increase_event);
}

} // namespace records
