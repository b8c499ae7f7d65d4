// Everything the tool does that depends on an element's kind, in one table:
// the kind's words, whether it shows a bitmap, the host variables it reads,
// how its callback is called for a picture and for the check, how its record
// is reported, how it is drawn and what a script sees of it. A new kind is a
// row of this table, besides the bench's record checks. One row stands for
// every kind the bench does not read: such an element is its header alone,
// its bitmap drawn as a static picture and outlined as a stand-in.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "bitmap_drawing.h"
#include "gauge_bench.h"
#include "readout_fonts.h"
#include "report_record.h"
#include "variable_values.h"

namespace gaugebench {

struct KindRow;

// What one element's callback answered for one set of variable values.
struct ElementAnswer {
    size_t element;              // its number in the element tree (root = 0)
    const ElementHeader *record;
    const KindRow *kind;
    double index = 0;            // a lamp: what its callback returned
    bool shown = false;          // a lamp: 0 <= index < picture_count, its picture is drawn
    std::string text;            // a readout: what its formatter wrote
};

// Where an element is drawn: the picture's surface, the module whose bitmaps
// it shows (and whose host names its elements), and the bitmaps and fonts
// kept from one picture to the next.
struct GaugeCanvas {
    HDC dc;
    const bench::GaugeHost &host;
    HMODULE module;
    BitmapCache &bitmaps;
    ReadoutFonts &fonts;
};

// A row of the element-kind table: everything the tool does with one kind
// of element. (The kinds themselves are the records' ElementKind values.)
struct KindRow {
    uint32_t kind;          // element_static_image, element_icon, element_string; any other for
                            // the row of unread kinds, whose `read` is false
    bool read;              // the bench reads its whole record and judges its callback
    size_t record_size;     // its record's size, all of which the bench checked lies in the module
    const char *word;       // "lamp": the reports' word for it
    bool shows_bitmap;      // its resource_id names a bitmap (the check reads it)
    int draw_pass;          // the host draws pictures (0) before texts (1)

    // A script's "expect WORD VAR WANTED" of its elements: the word ("lamp",
    // "text"; null for a kind a script cannot expect) and the usage of the
    // rest of the line.
    const char *expect;
    const char *expect_usage;

    // The host variables its sources read, id 0 for an unused source.
    std::vector<uint32_t> (*variables)(const ElementHeader &record);
    // Writes its sources' values and calls its callback as the host does
    // before a picture; false for a kind without a callback.
    bool (*answer)(bench::GaugeHost &host, size_t element, const VariableValues &values,
                   ElementAnswer &out);
    // Its record's own fields, for the check's report.
    void (*describe)(const ElementHeader &record, RecordDescription &out);
    // Calls its callback as the check does and adds what it answered.
    void (*check)(bench::GaugeHost &host, size_t element, RecordDescription &out);
    // Draws its answer on the picture being composed; false with why.
    bool (*draw)(const GaugeCanvas &canvas, const ElementAnswer &answer, std::string &why);
    // Draws what the tool shows over the host's picture once every element
    // is drawn: the outline of a stand-in, for an element the bench does
    // not read.
    void (*mark)(const GaugeCanvas &canvas, const ElementAnswer &answer);
    // Reads a script's WANTED word (quoted: it was written in double quotes)
    // into the form `seen` gives; false if the word is not one of the kind.
    bool (*read_wanted)(const std::string &word, bool quoted, std::string &wanted);
    // What a script sees of its answer: "on" or "off", the quoted text.
    std::string (*seen)(const ElementAnswer &answer);
    // Whether what it sees is what the script wanted.
    bool (*agrees)(const std::string &seen, const std::string &wanted);
    // The expectation in a script's report: "lamp 0x6A on",
    // "text \"045\" on the readout of 0x6B".
    std::string (*expected_words)(uint32_t variable, const std::string &wanted);
};

// The row of a kind: for a kind the bench does not read, the row of unread
// kinds.
const KindRow *element_kind(uint32_t kind);
// The row whose script expect word is `expect`; null for none.
const KindRow *element_kind_expected_as(const std::string &expect);
// ", lamp, text": the expect words of every row that has one, in table order.
std::string element_expect_words();

} // namespace gaugebench
