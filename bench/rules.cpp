// The table of rules, one row a rule.
#include "rules.h"

#include <stdio.h>
#include <stdlib.h>

#include "gauge_bench.h"
#include "number_text.h"

namespace bench {

namespace {

// These three names let a row of the table give its level in one word. They must stand above the
// table, which uses them, and the unnamed namespace keeps such common words out of the other
// source files.
constexpr RuleLevel error = RuleLevel::error;
constexpr RuleLevel warning = RuleLevel::warning;
constexpr RuleLevel unread = RuleLevel::unread;

// The first field of a row is its key. find_rule looks rows up by it, and call_rule returns the
// same keys as plain literals that the compiler does not check against the table, so a key renamed
// here has to be renamed there too. The order of rows and their grouping by level serve the reader
// only, except that of two rows with the same key find_rule would see just the first. The vector
// is filled during static initialization, so a static initializer in another source file must not
// count on finding it filled.
const std::vector<Rule> table = {
    // The module file.
    {"file-unreadable", error, "the file cannot be opened or read (a module, a script, a simulation table, a panel file or its bitmap): of a module, the host shows no gauge"},
    {"not-a-module", error, "the file is no Windows module: the host cannot load it"},
    {"dll-missing", error, "Windows refuses to load a module that needs a DLL it cannot find (error 126): the host loads no gauge of it"},
    {"import-missing", error, "Windows refuses to load a module that imports a function its DLL does not export (error 127), though wine loads it: the host loads no gauge of it"},
    {"module-load", error, "Windows refuses to load the module (a missing DLL or import, a damaged file)"},
    {"bench-failed", error, "the bench itself could not call the module's code: its own failure, no verdict on the module"},
    {"module-not-loaded", error, "a routine was asked of a host that holds no module: nothing runs"},
    // The records the host reads.
    {"export-missing", error, "the host finds the module by its exports Linkage and ImportTable: without them it loads no gauge"},
    {"pointer-outside-module", error, "the host follows the pointer into memory that is not the module's: it faults or reads garbage"},
    {"list-unterminated", error, "the host reads the list until its end record or null: without one it runs on into other data"},
    {"no-gauge", error, "Linkage.gauges names no gauge: the module shows nothing"},
    {"no-services-entry", error, "ImportTable asks for no PanelServices table: the module's routines cannot reach the host"},
    {"record-read-only", error, "the host writes into this record: in read-only memory the write faults"},
    {"root-not-image", error, "the host draws the root element as the gauge's background: it must be a static image"},
    {"element-repeated", error, "an element in the tree twice: the host would draw it and call it twice, or loop"},
    {"mouse-list-unknown", error, "the install routine named no mouse-area list: no click reaches the gauge"},
    {"mouse-kind-unknown", error, "the host knows no mouse area of this kind: it cannot read the list"},
    {"mouse-list-grammar", error, "the host reads parents, children and their ends in order: a list out of order breaks every area after it"},
    {"area-size-negative", error, "an area of negative width or height holds no pixel by any rule"},
    {"area-overflow", error, "the area's edges overflow 32-bit integers: the host's hit test goes wrong"},
    {"bitmap-missing", error, "the element names a bitmap the module does not have: the host draws nothing there"},
    {"bitmap-unreadable", error, "the host cannot read the bitmap: it draws nothing there, or garbage"},
    // The module's code.
    {"call-outside-code", error, "the routine's address is not in the module's code: the host's call faults"},
    {"call-faulted", error, "the module's code faulted: the host (the whole simulator) ends with it"},
    {"forbidden-entry", error, "the module called a host service that no module may call: the host's state is undefined"},
    {"call-overran", error, "the call did not return within the time limit: the host hangs with it"},
    {"process-ended", error, "the module's code ended the process: the simulator ends with it"},
    {"call-broke-convention", error, "the code returned with a part of the CPU state changed that the calling conventions keep: the host's code after the call faults or loops, far from the cause"},
    {"left-behind", error, "the module left something at work after its unload (a thread, a handler, a timer, a hook, a window, a class, an exit handler): the host meets it later, in unmapped code"},
    {"process-state-changed", error, "the module changed the current folder, the environment or the error mode of the process it shares with the host and every other gauge: their relative paths, settings and crash handling change with it"},
    {"second-life-differs", error, "the gauge's second life in the same load (a panel window closed and opened, an aircraft reloaded) is not its first: the host shows it wrong or not at all from then on"},
    {"text-buffer-overrun", error, "the formatter wrote past the end of the text buffer the host gave it: the host's memory is damaged"},
    {"gdi-objects-limit", error, "the module's frames hold more GDI objects than a Windows process may (10,000): its drawing, the host's and every gauge's fail"},
    {"user-objects-limit", error, "the module's frames hold more USER objects than a Windows process may (10,000): windows, menus and cursors of the whole simulator fail"},
    {"address-space-limit", error, "the module's frames commit memory until the address space of a 32-bit host runs out (or past 1,536 MB of its 2,048): the simulator's own allocations fail"},
    {"text-buffer-underrun", error, "the formatter wrote before the start of its text buffer: the host's memory is damaged"},
    // Warnings: within the format, but wrong or unreachable in the host.
    {"gauge-width-zero", warning, "a gauge width of 0: the host has no default size to place the gauge at"},
    {"area-outside-parent", warning, "the part of the area outside its parent can never be clicked: the host clips it to its parent"},
    {"area-outside-gauge", warning, "the part of the area outside the gauge can never be clicked"},
    {"area-unreachable", warning, "every pixel of the area meets another area first: no click ever reaches it"},
    {"area-zero-size", warning, "an area of zero width or height holds no pixel: no click reaches it"},
    {"font-empty", warning, "the readout names no font: the host draws its text in a font of the system's choice"},
    {"font-not-installed", warning, "the readout's font is not installed here: the host draws its text in another font"},
    {"result-not-finite", warning, "the callback returned NaN or an infinity: the host shows no picture, or the wrong one"},
    {"text-too-long", warning, "the text is longer than the readout's char_count: the host cuts it or draws it over its box"},
    {"text-unterminated", warning, "the text has no terminating zero in its buffer: the host reads on past it"},
    {"call-slow", warning, "the call took longer than a frame (55 ms at 18 frames a second): the simulator stutters"},
    {"gdi-objects-grow", warning, "the module makes GDI objects frame after frame and keeps them: the host reaches the 10,000 a process may hold and its drawing fails"},
    {"user-objects-grow", warning, "the module makes USER objects frame after frame and keeps them: the host reaches the 10,000 a process may hold"},
    {"handles-grow", warning, "the module opens handles frame after frame and keeps them: the host's process fills with them"},
    {"memory-grow", warning, "the module's committed memory grows frame after frame: the host runs out of address space in a long flight"},
    {"record-written", warning, "the module's code wrote into its own record: the host reads records as fixed at build time"},
    // What the bench passes over: neither right nor wrong, only not judged.
    {"element-kind-unread", unread, "the bench reads the records of elements of kinds 0, 2 and 4 only: an element of another kind is read by its 60-byte header alone (its header checked, its children walked, its bitmap drawn as a static picture), and its own fields and callback are not judged"},
};

} // namespace

// Hands out the table itself and not a copy. As the vector is const it never grows or moves its
// rows, so references to them, and the pointers find_rule gives, hold until the program's statics
// are destroyed.
const std::vector<Rule> &rules() { return table; }

// The match is exact in length and case: "call" does not find "call-faulted", and an empty id
// finds nothing, since no row has an empty key. The caller must be ready for null.
const Rule *find_rule(std::string_view id) {
    // The loop variable has to be a reference: the address returned is that of the row in the
    // table, where the address of a copy would dangle after the return.
    for (const Rule &rule : table)
        if (id == rule.id)
            return &rule;
    return nullptr;
}

// The words are string literals, so the caller neither frees them nor needs to copy them.
const char *level_word(RuleLevel level) {
    // Without a default label, a compiler that warns of unhandled enumerators can point here when
    // a level is added.
    switch (level) {
    case RuleLevel::error: return "error";
    case RuleLevel::warning: return "warning";
    case RuleLevel::unread: return "unread";
    }
    // Reached only by a value that is none of the three levels; it counts as the gravest one.
    return "error";
}

std::string value_text(double value) { return gaugebench::number_text(value); }

std::string quoted_bytes(const char *bytes, size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (size_t i = 0; i < count; ++i) {
        // Where plain char is signed, byte 0xE9 would be -23, and its shift by 4 would index
        // before the start of digits. As unsigned it is 233, which gives digits 14 and 9, "E9".
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out += char(c);
        else
            out += std::string("\\u00") + digits[c >> 4] + digits[c & 15];
    }
    return out + "\"";
}

// The leading space lets the tag be appended straight to a message, as in " [call-slow]". The id
// is not looked up in the table, and it must not be null.
std::string rule_tag(const char *id) { return std::string(" [") + id + "]"; }

// Turns the way a call ended into the key of a row in the table. It is meant for calls that went
// wrong: a result that says returned also comes out as "call-faulted", so the end has to be tested
// before asking.
const char *call_rule(const CallResult &result) {
    switch (result.end) {
    case CallEnd::outside_code: return "call-outside-code";
    case CallEnd::forbidden_entry: return "forbidden-entry";
    case CallEnd::faulted:
        // CallEnd has one value for every fault, so the finer rule is read from the wording of the
        // report. The writer of the report and this search must therefore use the same constants.
        // The overrun is looked for first and wins if a report holds both phrases.
        if (result.report.find(text_buffer_overrun_words) != std::string::npos)
            return "text-buffer-overrun";
        if (result.report.find(text_buffer_underrun_words) != std::string::npos)
            return "text-buffer-underrun";
        return "call-faulted";
    case CallEnd::broke_convention: return "call-broke-convention";
    case CallEnd::left_behind: return "left-behind";
    // GaugeHost::run gives this end when thunk_failure reports something, before the body is
    // entered, so the finding names the bench and not the module.
    case CallEnd::not_made: return "bench-failed";
    case CallEnd::returned: break;
    }
    return "call-faulted";
}

// Findings about the records come first, those about calls after them, each group in the order the
// host gave it. Nothing is sorted, and duplicates are not merged.
std::vector<Finding> check_rules(GaugeHost &host) {
    std::vector<Finding> found = host.record_findings();
    std::vector<Finding> calls = host.take_call_findings();
    found.insert(found.end(), calls.begin(), calls.end());
    return found;
}

} // namespace bench
