// Which gauge of a module a command plays: the one that --gauge NAME|N names
// (its header's name, compared without case, or its place in
// Linkage.gauges from 1), or the first. A module of several gauges without
// a choice says which others it holds.
#pragma once

#include <string>
#include <vector>

#include "gauge_bench.h"

namespace gaugebench {

// The choice given on the command line ("" for none); main takes it, and
// gives it on to the children it starts.
void choose_gauge(const std::string &choice);
const std::string &chosen_gauge();
// Whether the command plays one gauge (draw, run...); check, which judges
// every gauge, says nothing of the others.
void set_one_gauge_played(bool played);

// Why --gauge does not go with --panel: a panel line names its own gauge.
std::string panel_gauge_choice_text();

// True if the text can name a gauge: a name, or a place from 1; else why.
bool gauge_choice_fits(const std::string &choice, std::string &why);

// {"--gauge", CHOICE}, or nothing: for a child's command line.
std::vector<std::string> gauge_choice_arguments();

// Selects the gauge that `choice` names in the loaded module; "" selects the
// first. False with why (naming the module's gauges) if it holds none such.
// `note` is set where the choice leaves something to say: the other gauges
// of a module of several when none was chosen, or the first of two of one name.
bool select_gauge_by_choice(bench::GaugeHost &host, const std::string &choice, std::string &why,
                            std::string &note);

// The same for a gauge a panel line or a script's gauge line names
// ("radios!Com1", "gauge Com1"): by its name without case, or its place
// from 1; "" selects the first, with no note. `why` then names the module
// and its gauges only, for the caller to put behind the line's name.
bool select_named_gauge(bench::GaugeHost &host, const std::string &choice, std::string &why,
                        std::string &note);

// "Nav, Com1 and Com2": the module's gauge names.
std::string gauge_names(bench::GaugeHost &host);

} // namespace gaugebench
