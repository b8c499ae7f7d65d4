// A gauge as a panel window shows it: its picture, what the mouse meets on
// it, and its variables in the one simulation that every gauge of a command
// shares. The gauge's module runs in this process (LiveGauge, for draw) or in
// the child that runs its module (RemoteGauge, for view); a scene sees only this.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "gauge_bench.h"
#include "picture.h"
#include "variable_values.h"

namespace gaugebench {

// What the mouse meets at one gauge pixel.
struct GaugeSpot {
    bench::Hit hit;
    int cursor = -1;          // the child's cursor, or -1
    uint32_t mouse_flags = 0; // the child's mouse flags
};

class SceneGauge {
public:
    virtual ~SceneGauge() = default;
    // The module file as the user named it.
    virtual const std::string &path() const = 0;
    // The gauge's name from its header, in the system's ANSI code page.
    virtual std::string name() const = 0;
    virtual SIZE size() const = 0;
    // The picture as it stands, and a count that changes whenever it does.
    virtual const Picture &picture() const = 0;
    virtual unsigned picture_serial() const = 0;
    virtual GaugeSpot spot(int x, int y) const = 0;
    // Sends the event into the simulation; the text says what it did.
    virtual std::string send(uint32_t event) = 0;
    // "0x6A=1  0x6B=45" for every variable the elements read.
    virtual std::string values_text() const = 0;
    // Which build of the module file is shown ("build 3 of 20:31:07"); empty
    // for a gauge that is not followed.
    virtual std::string build_text() const { return ""; }
    // The report shown in its picture's place; empty while it shows.
    virtual std::string report() const { return ""; }
    // What the last reading of its simulation table found, for the window
    // to show ("mine.sim: read again", or "mine.sim:2: ..." while the table
    // cannot be used), and a count that grows with each such news.
    virtual std::string table_news() const { return ""; }
    virtual unsigned table_news_serial() const { return 0; }
    // What the callbacks answered at the last frame done, one line each as a
    // script's expect sees it: "lamp 0x6A on", "text 0x6B \"045\"".
    virtual std::string answers() const = 0;
    // Frames asked for and done: the answers are those of values set before
    // frame N once frames_done() >= N.
    virtual unsigned frames_asked() const = 0;
    virtual unsigned frames_done() const = 0;
};

// The gauges of one command, each gauge of a module file opened once however
// often a panel places it.
class GaugeSet {
public:
    virtual ~GaugeSet() = default;
    // The gauge of the module file that --gauge chose, or its first; null
    // with why if it cannot be shown.
    virtual SceneGauge *open(const std::string &path, std::string &why) = 0;
    // The gauge a panel line names: MODULE!GAUGE's GAUGE (its name without
    // case, or its place from 1), "" for the first. Null with why if it
    // cannot be shown; where the module opened but lacks that gauge,
    // `lacked` is set and why names the module's gauges.
    virtual SceneGauge *open_placed(const std::string &path, const std::string &gauge, std::string &why,
                                    bool &lacked) = 0;
};

} // namespace gaugebench
