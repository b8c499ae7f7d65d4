// What the catalogue knows of one module: the file's facts that tell a
// later run whether it changed, the check's verdict with its findings, and
// each gauge's name, size, click areas and the variables its elements read.
// The child that judges a module hands its entry over as text, and the site
// keeps every entry in one file of such text for the next run.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace gaugebench {

struct CatalogueArea {
    int left = 0, top = 0, right = 0, bottom = 0; // absolute box, bounds inclusive
    std::string cursor, help, event;               // as the check words them
};

struct CatalogueElement {
    std::string kind;      // "lamp", "readout"...
    int x = 0, y = 0;      // its position in gauge pixels
    std::string variables; // "0x6A, 0x6B"; empty for none
};

struct CatalogueFinding {
    std::string level; // "error" or "warning"
    std::string rule;  // its id; empty when the line names none
    std::string line;  // the finding as check prints it
};

struct CatalogueGauge {
    int place = 1;         // in the module's list of gauges, from 1
    std::string name;
    int width = 0, height = 0;
    bool has_lamps = false; // a second picture shows every lamp lit
    bool drawn = false;     // its pictures were made
    std::vector<CatalogueArea> areas;
    std::vector<CatalogueElement> elements;
};

// The verdict in one word each: "sound", "warnings", "error", "not judged".
struct CatalogueEntry {
    std::string path;        // as the walk found it
    uint64_t size = 0;       // the file's facts at the run that judged it
    uint64_t written = 0;    // last write, in the system's file time
    std::string hash;        // of its bytes
    int code = 0;            // check's exit code for it
    std::string verdict;
    std::string reason;      // a module that could not be loaded or judged: why
    size_t gauge_count = 0;  // the gauges the module declares
    std::vector<CatalogueFinding> findings;
    std::vector<CatalogueGauge> gauges;
};

// One entry as lines of text, tab-separated fields with tabs, line ends
// and backslashes escaped; the entry's last line is "end".
std::string entry_text(const CatalogueEntry &entry);
// Reads the entries of such text in order; false if the text is damaged
// (the caller then judges every module again).
bool read_entries(const std::string &text, std::vector<CatalogueEntry> &entries);

// A hash of a file's bytes as 16 hex digits (64-bit FNV-1a).
std::string content_hash(const std::string &bytes);
// The name the site gives a module's page and pictures: from its path, made
// of letters and digits alone, so that it needs no escaping in a link.
std::string page_id(const std::string &path);

} // namespace gaugebench
