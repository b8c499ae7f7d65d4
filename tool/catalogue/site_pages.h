// The catalogue's pages made from its entries: the index (a card per gauge,
// filters by verdict, a search by name), a page per module, the page of the
// rules, the stylesheet and the small script of the index. Every link is
// relative and every name is escaped, so the site can be moved or served
// from anywhere; pages are UTF-8.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalogue_entry.h"

namespace gaugebench {

struct CatalogueRule {
    std::string id, level, why;
};

// The site's files by their path inside it ("index.html",
// "modules/ID.html"...), the pictures aside (the judging child writes them).
// `folders` are the folders the catalogue was asked for, as given.
std::map<std::string, std::string> site_pages(const std::vector<std::string> &folders,
                                              const std::vector<CatalogueEntry> &entries,
                                              const std::vector<CatalogueRule> &rules);

// A gauge's picture in the site: "pictures/ID-g2.png", with "-big" for the
// enlarged one and "-lit" for every lamp lit.
std::string picture_name(const std::string &path, int place, const char *which);

// How much the enlarged picture is scaled: a whole number that brings a
// small gauge to a size one can read.
int enlarged_scale(int width, int height);

// "taviron.AP_B" or "radios!Com1": the gauge as a panel line names it.
std::string panel_name(const CatalogueEntry &entry, const CatalogueGauge &gauge);

// Text for HTML, with &, <, >, " and ' escaped.
std::string html_escaped(const std::string &text);

} // namespace gaugebench
