// What "check" reports about one module that loaded: each gauge, with its
// element tree and what each callback answered and its mouse-area tree, and
// the bitmap resources, as text for a person or as one JSON object.
#pragma once

#include <string>
#include <vector>

#include "bitmap_resource.h"
#include "gauge_bench.h"
#include "report_record.h"

namespace gaugebench {

// One gauge of the module, as the check met it.
struct CheckedGauge {
    size_t index;  // in Linkage.gauges, from 0
    // Per element, by its number in the walk: what its callback answered to
    // the check's calls, as its kind reports it.
    std::vector<RecordDescription> answers;
};

struct CheckedModule {
    std::string path;
    bench::GaugeHost *host;  // each gauge is selected in turn to be reported
    std::vector<CheckedGauge> gauges;
    std::vector<bench::BitmapResource> bitmaps;
    // What the rules found besides, over every gauge: warnings, and errors
    // met in a call that returned (a formatter that wrote before its buffer).
    std::vector<bench::Finding> findings;
};

// The exit code a report gives: 1 with an error found, or under strict a
// warning or an unread element; else 0.
int findings_code(const std::vector<bench::Finding> &findings, bool strict);

// Its first line is the verdict: "PATH: ok", or under strict with warnings
// or unread elements "PATH: 2 warnings, failed under --strict", "PATH: 1
// element unread, failed under --strict". The JSON object's "verdict" is
// then "failed under --strict" instead of "ok".
std::string text_report(const CheckedModule &module, bool strict);
std::string json_report(const CheckedModule &module, bool strict);

// The one line, or JSON object, for a module that broke the format or faulted.
std::string text_failure(const std::string &path, const std::string &error);
std::string json_failure(const std::string &path, const std::string &error);
// A module whose check was cut short from outside the tool: no verdict on it.
std::string json_not_judged(const std::string &path, const std::string &error);
// The JSON object for a file that is no module that can be read (exit code 2).
std::string json_unreadable(const std::string &path, const std::string &error);

} // namespace gaugebench
