// The pages, written as plain HTML with one stylesheet and one small script.
#include "site_pages.h"

#include <stdio.h>

namespace gaugebench {

namespace {

// Builds the catalogue's web pages as text and returns them from site_pages as a map from relative
// file name to content; nothing is written to disk here. The index shows a card for each gauge,
// grouped by folder, and a card links to the section of the same gauge on its module's page. Both
// ends of such a link, and the picture names, are derived from page_id and the gauge's place, so
// they agree without shared state. The stylesheet and the script find their elements by the class
// names, ids and data attributes that the page builders write, so those must be changed together.
std::string folder_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The module's folder as the catalogue shows it: from the folder asked for
// ("Gauges/radios" for /home/me/FS98/Gauges/radios/radios.gau when the
// catalogue was asked for /home/me/FS98/Gauges).
std::string shown_folder(const std::vector<std::string> &asked, const std::string &path) {
    const std::string folder = folder_of(path);
    for (std::string root : asked) {
        // The folder has no slash at its end, so the root must lose its own before the two are
        // compared. A root of a single slash is kept.
        while (root.size() > 1 && (root.back() == '/' || root.back() == '\\'))
            root.pop_back();
        // The match must end where a folder name ends: /a/Gauges takes /a/Gauges/radios but not
        // /a/Gauges2. The first root that fits wins, so the order of the folders asked for matters
        // when one lies inside another.
        if (folder.compare(0, root.size(), root) != 0 ||
            (folder.size() > root.size() && folder[root.size()] != '/' && folder[root.size()] != '\\'))
            continue;
        const size_t slash = root.find_last_of("/\\");
        // Keeps the root's last name and what follows the root: "Gauges" and "/radios" in the
        // example above.
        return (slash == std::string::npos ? root : root.substr(slash + 1)) + folder.substr(root.size());
    }
    // The folder lies under none of the roots as they are spelled, so it is shown in full.
    return folder;
}

std::string name_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot, so "nav.v2.gau" gives "nav.v2". A name whose one dot comes first, such as
// ".gau", is kept whole rather than becoming empty.
std::string stem_of(const std::string &path) {
    const std::string name = name_of(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Changes A to Z alone; other bytes, such as those of UTF-8 letters, pass through as they are.
std::string lower(std::string text) {
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The verdict as the pages word it.
std::string verdict_words(const CatalogueEntry &e) {
    if (e.verdict == "warnings") {
        size_t n = 0;
        // The comparison adds 1 or 0, so findings of another level are left out of the count.
        for (const CatalogueFinding &f : e.findings)
            n += f.level == "warning";
        return std::to_string(n) + (n == 1 ? " warning" : " warnings");
    }
    if (e.verdict == "not judged")
        return "could not be judged";
    return e.verdict;
}

// The verdict doubles as a class name that the stylesheet colours. "not judged" needs a word of
// its own here, because its space would make two classes of it.
std::string verdict_badge(const CatalogueEntry &e) {
    return "<span class=\"verdict " + lower(e.verdict == "not judged" ? "unjudged" : e.verdict) + "\">" +
           html_escaped(verdict_words(e)) + "</span>";
}

// The value for a card's data-verdict. The script compares it for equality with the values of the
// radio buttons in filter_bar, so the two sets of words must stay the same.
std::string verdict_key(const CatalogueEntry &e) {
    return e.verdict == "not judged" ? "unjudged" : e.verdict;
}

// Opens a page as far as the body; the caller adds the content and then page_end. The argument up
// leads from the page to the top of the site: empty for the pages there, "../" for those in
// modules. It goes into the link unescaped.
std::string page_start(const std::string &title, const std::string &up) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width\">\n<title>" +
           html_escaped(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + up +
           "catalogue.css\">\n</head>\n<body>\n";
}

const char page_end[] = "</body>\n</html>\n";

// From 10000 bytes on, the size is given in units of 1024 too: 20480 becomes "20.0 KB (20480
// bytes)". Even the largest 64-bit size takes 51 characters, which fits the buffer.
std::string size_words(uint64_t size) {
    char out[64];
    if (size < 10000)
        snprintf(out, sizeof out, "%llu bytes", (unsigned long long)size);
    else
        snprintf(out, sizeof out, "%.1f KB (%llu bytes)", double(size) / 1024, (unsigned long long)size);
    return out;
}

// src and cls go in unescaped, so they must hold nothing special to HTML; the callers pass names
// made from page_id and fixed words. When a picture fails to load, onerror adds the class
// "missing", which the stylesheet outlines. The space before that word keeps it apart from the
// classes already there.
std::string picture_tag(const std::string &src, int width, int height, const std::string &alt,
                        const std::string &cls) {
    return "<img class=\"" + cls + "\" src=\"" + src + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" alt=\"" + html_escaped(alt) + "\" onerror=\"this.className+=' missing'\">";
}

// The reason without the module's path in front, which the card names already.
std::string without_path(const CatalogueEntry &e, const std::string &line) {
    const std::string prefix = e.path + ": ";
    // A line shorter than the prefix does not compare equal, so it is returned whole and substr is
    // not reached.
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

// One link on the index. A null g means a module that has no gauges to show: the card then bears
// the file's name and leads to the top of the module's page instead of to a gauge's section.
std::string card(const CatalogueEntry &e, const CatalogueGauge *g) {
    const std::string id = page_id(e.path);
    const std::string name = g ? (g->name.empty() ? "(no name)" : g->name) : name_of(e.path);
    // The name to search in holds both the gauge's and the file's name, so either finds the card.
    // It is in lower case because the script lowers the words typed before it looks for them.
    std::string out = "<a class=\"card\" data-verdict=\"" + verdict_key(e) + "\" data-name=\"" +
                      html_escaped(lower(name + " " + name_of(e.path))) + "\" href=\"modules/" + id + ".html" +
                      (g ? "#gauge-" + std::to_string(g->place) : "") + "\">\n";
    // The thumbnail loads the enlarged picture but states the gauge's own size; the stylesheet
    // then fits it into 170 by 110 pixels and keeps its proportions.
    if (g && g->drawn)
        out += "<span class=\"thumb\">" +
               picture_tag(picture_name(e.path, g->place, "-big"), g->width, g->height, name, "picture") +
               "</span>\n";
    else
        out += "<span class=\"thumb none\">no picture</span>\n";
    out += "<span class=\"name\">" + html_escaped(name) + "</span>\n";
    out += "<span class=\"module\">" + html_escaped(g ? panel_name(e, *g) : name_of(e.path)) + "</span>\n";
    out += verdict_badge(e) + "\n";
    if (!e.reason.empty())
        out += "<span class=\"reason\">" + html_escaped(without_path(e, e.reason)) + "</span>\n";
    return out + "</a>\n";
}

// The script looks up the ids filters, search and shown, and the radio buttons by the name
// verdict. Returning false on submit keeps the Enter key from reloading the page.
const char filter_bar[] =
    "<form class=\"filters\" id=\"filters\" onsubmit=\"return false\">\n"
    "<label>Search <input type=\"search\" id=\"search\" placeholder=\"gauge or module name\"></label>\n"
    "<fieldset><legend>Verdict</legend>\n"
    "<label><input type=\"radio\" name=\"verdict\" value=\"all\" checked> all</label>\n"
    "<label><input type=\"radio\" name=\"verdict\" value=\"sound\"> sound</label>\n"
    "<label><input type=\"radio\" name=\"verdict\" value=\"warnings\"> warnings</label>\n"
    "<label><input type=\"radio\" name=\"verdict\" value=\"error\"> error</label>\n"
    "<label><input type=\"radio\" name=\"verdict\" value=\"unjudged\"> could not be judged</label>\n"
    "</fieldset>\n<output id=\"shown\"></output>\n</form>\n";

std::string index_page(const std::vector<std::string> &folders, const std::vector<CatalogueEntry> &entries) {
    std::string out = page_start("Gauges catalogue", "");
    std::string asked;
    for (const std::string &f : folders)
        asked += (asked.empty() ? "" : ", ") + f;
    out += "<h1>Gauges catalogue</h1>\n<p class=\"asked\">" + html_escaped(asked) + "</p>\n";
    size_t gauges = 0;
    // Counts cards, not gauges: a module without gauges still gets one. Modules with 3, 0 and 1
    // gauges make 5 cards.
    for (const CatalogueEntry &e : entries)
        gauges += e.gauges.empty() ? 1 : e.gauges.size();
    // With no entries the page ends here, without filters or script, so the code below may rely on
    // at least one section having been opened.
    if (entries.empty()) {
        out += "<p class=\"empty\">No modules were found in these folders: no .gau file in them or below.</p>\n";
        return out + page_end;
    }
    out += "<p class=\"count\">" + std::to_string(entries.size()) + (entries.size() == 1 ? " module, " : " modules, ") +
           std::to_string(gauges) + (gauges == 1 ? " card" : " cards") +
           " &middot; <a href=\"rules.html\">the rules</a></p>\n";
    out += filter_bar;
    std::string folder;
    bool open = false;
    for (const CatalogueEntry &e : entries) {
        // A new section starts whenever the folder differs from that of the entry before. The
        // entries must therefore come grouped by folder, or a heading appears more than once. The
        // flag open is needed because a shown folder can itself be empty, as for "/x.gau", and
        // would then equal the starting value.
        if (!open || shown_folder(folders, e.path) != folder) {
            if (open)
                out += "</div>\n</section>\n";
            folder = shown_folder(folders, e.path);
            out += "<section class=\"folder\">\n<h2>" + html_escaped(folder) + "</h2>\n<div class=\"cards\">\n";
            open = true;
        }
        if (e.gauges.empty())
            out += card(e, nullptr);
        for (const CatalogueGauge &g : e.gauges)
            out += card(e, &g);
    }
    // Closes the last section, which the loop leaves open. The line for no match starts hidden,
    // and the script shows it when the filters leave no card.
    out += "</div>\n</section>\n<p class=\"nomatch\" id=\"nomatch\" hidden>No gauge matches.</p>\n";
    // The script runs as soon as it is loaded and looks the cards up at once, so it must come
    // after them.
    out += "<script src=\"catalogue.js\"></script>\n";
    return out + page_end;
}

// Leads to the row that rules_page gives the same id, so a finding's rule must be spelled as in
// the list of rules. The "../" suits pages in the modules folder; a finding without a rule gets an
// empty cell.
std::string rule_link(const std::string &rule) {
    if (rule.empty())
        return "";
    return "<a class=\"rule\" href=\"../rules.html#" + html_escaped(rule) + "\">" + html_escaped(rule) + "</a>";
}

// The part of a module's page for one gauge. Its id is the target of the link that card makes, so
// both must build it from the same place number.
std::string gauge_section(const CatalogueEntry &e, const CatalogueGauge &g) {
    const std::string place = std::to_string(g.place);
    const std::string shown_name = g.name.empty() ? "(no name)" : g.name;
    std::string out = "<section class=\"gauge\" id=\"gauge-" + place + "\">\n<h2>" +
                      (e.gauge_count > 1 ? "Gauge " + place + ": " : "") + html_escaped(shown_name) + "</h2>\n";
    out += "<p class=\"facts\">" + std::to_string(g.width) + " &times; " + std::to_string(g.height) +
           " pixels &middot; panel line name <code class=\"panel-name\">" + html_escaped(panel_name(e, g)) +
           "</code></p>\n";
    char index[8];
    // The line for panel.cfg counts from 0 with two digits while place counts from 1: place 1
    // gives gauge00 and place 12 gives gauge11.
    snprintf(index, sizeof index, "%02d", g.place - 1);
    out += "<p>In <code>panel.cfg</code>: <input class=\"panel-line\" readonly size=\"40\" value=\"" +
           html_escaped(std::string("gauge") + index + "=" + panel_name(e, g) + ", 0, 0") + "\"></p>\n";
    if (!g.drawn) {
        out += "<p class=\"nopicture\">No picture: the gauge could not be drawn.</p>\n";
    } else {
        // One scale serves the enlarged picture, the lit one and the boxes of the click areas, so
        // that the boxes lie on the pixels they describe.
        const int scale = enlarged_scale(g.width, g.height);
        const std::string up = "../";
        out += "<div class=\"pictures\">\n<figure><figcaption>own size</figcaption>" +
               picture_tag(up + picture_name(e.path, g.place, ""), g.width, g.height, shown_name, "picture") +
               "</figure>\n";
        out += "<figure class=\"enlarged\"><figcaption>&times;" + std::to_string(scale) +
               ", click areas on hover</figcaption>\n<label class=\"switch\"><input type=\"checkbox\" "
               "class=\"show-areas\" id=\"areas-" + place + "\"> show click areas</label>\n"
               "<div class=\"shot\" style=\"width:" + std::to_string(g.width * scale) + "px;height:" +
               std::to_string(g.height * scale) + "px\">" +
               picture_tag(up + picture_name(e.path, g.place, "-big"), g.width * scale, g.height * scale,
                           shown_name + " enlarged", "picture big");
        for (size_t i = 0; i < g.areas.size(); ++i) {
            const CatalogueArea &a = g.areas[i];
            // The bounds are inclusive, hence the 1 added to width and height: left 10 and right
            // 19 at scale 4 give a box 40px from the left and 40px wide. The box is placed
            // relative to the surrounding "shot" element, which has the size of the enlarged
            // picture.
            out += "<span class=\"area\" title=\"" +
                   html_escaped("area " + std::to_string(i + 1) + ": help id " + a.help + ", cursor " + a.cursor +
                                ", event " + a.event) +
                   "\" style=\"left:" + std::to_string(a.left * scale) + "px;top:" + std::to_string(a.top * scale) +
                   "px;width:" + std::to_string((a.right - a.left + 1) * scale) +
                   "px;height:" + std::to_string((a.bottom - a.top + 1) * scale) + "px\">" +
                   std::to_string(i + 1) + "</span>";
        }
        out += "</div></figure>\n";
        if (g.has_lamps)
            out += "<figure><figcaption>every lamp lit, &times;" + std::to_string(scale) + "</figcaption>" +
                   picture_tag(up + picture_name(e.path, g.place, "-lit"), g.width * scale, g.height * scale,
                               shown_name + " with every lamp lit", "picture lit") +
                   "</figure>\n";
        out += "</div>\n";
    }
    out += "<h3>Click areas</h3>\n";
    // The table stands outside the branch for drawn gauges, so a gauge without a picture still
    // lists its areas. The boxes are in the gauge's own pixels, unscaled, and the numbers are
    // those shown on the picture.
    if (g.areas.empty()) {
        out += "<p>None.</p>\n";
    } else {
        out += "<table class=\"areas\">\n<tr><th>#</th><th>box (x, y to x, y)</th><th>help id</th><th>cursor</th>"
               "<th>event</th></tr>\n";
        for (size_t i = 0; i < g.areas.size(); ++i) {
            const CatalogueArea &a = g.areas[i];
            out += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + std::to_string(a.left) + ", " +
                   std::to_string(a.top) + " to " + std::to_string(a.right) + ", " + std::to_string(a.bottom) +
                   "</td><td>" + html_escaped(a.help) + "</td><td>" + html_escaped(a.cursor) + "</td><td>" +
                   html_escaped(a.event) + "</td></tr>\n";
        }
        out += "</table>\n";
    }
    out += "<h3>Lamps and readouts</h3>\n";
    // The rows are gathered first, because elements without variables are skipped and the table's
    // heading should appear only if a row is left.
    std::string rows;
    for (const CatalogueElement &x : g.elements)
        if (!x.variables.empty())
            rows += "<tr><td>" + html_escaped(x.kind) + "</td><td>" + std::to_string(x.x) + ", " +
                    std::to_string(x.y) + "</td><td>" + html_escaped(x.variables) + "</td></tr>\n";
    out += rows.empty() ? "<p>No element reads a variable.</p>\n"
                        : "<table class=\"elements\">\n<tr><th>element</th><th>at</th><th>reads</th></tr>\n" + rows +
                              "</table>\n";
    return out + "</section>\n";
}

// Links start with "../" because site_pages puts this page in the modules folder.
std::string module_page(const std::vector<std::string> &folders, const CatalogueEntry &e) {
    std::string out = page_start(name_of(e.path) + " - Gauges catalogue", "../");
    out += "<p class=\"up\"><a href=\"../index.html\">&larr; all gauges</a></p>\n";
    out += "<h1>" + html_escaped(name_of(e.path)) + "</h1>\n";
    out += "<p class=\"facts\">in <code>" + html_escaped(shown_folder(folders, e.path)) + "</code> &middot; " +
           size_words(e.size) + " &middot; " + std::to_string(e.gauge_count) +
           (e.gauge_count == 1 ? " gauge" : " gauges") + "</p>\n";
    out += "<p class=\"judged\">Verdict: " + verdict_badge(e) + "</p>\n";
    // Here the reason keeps the module's path, which the card strips.
    if (!e.reason.empty())
        out += "<p class=\"reason\">" + html_escaped(e.reason) + "</p>\n";
    if (!e.findings.empty()) {
        out += "<h2>Findings</h2>\n<table class=\"findings\">\n<tr><th>level</th><th>rule</th><th>finding</th></tr>\n";
        // The level is also the row's class, and the stylesheet colours the first cell of "error"
        // and "warning" rows by it.
        for (const CatalogueFinding &f : e.findings)
            out += "<tr class=\"" + html_escaped(f.level) + "\"><td>" + html_escaped(f.level) + "</td><td>" +
                   rule_link(f.rule) + "</td><td>" + html_escaped(without_path(e, f.line)) + "</td></tr>\n";
        out += "</table>\n";
    }
    for (const CatalogueGauge &g : e.gauges)
        out += gauge_section(e, g);
    // On this page the script only ticks the boxes for click areas when the address asks for it;
    // it stops when it finds no search field.
    return out + "<script src=\"../catalogue.js\"></script>\n" + page_end;
}

std::string rules_page(const std::vector<CatalogueRule> &rules) {
    std::string out = page_start("Rules - Gauges catalogue", "");
    out += "<p class=\"up\"><a href=\"index.html\">&larr; all gauges</a></p>\n<h1>The rules</h1>\n"
           "<p>An error fails a module; a warning is within the format but shows wrong or cannot be reached in "
           "the host.</p>\n<table class=\"rules\">\n<tr><th>rule</th><th>level</th><th>why</th></tr>\n";
    // The id makes the row the target of rule_link, and the stylesheet highlights the row a link
    // has led to.
    for (const CatalogueRule &r : rules)
        out += "<tr id=\"" + html_escaped(r.id) + "\" class=\"" + html_escaped(r.level) + "\"><td><code>" +
               html_escaped(r.id) + "</code></td><td>" + html_escaped(r.level) + "</td><td>" + html_escaped(r.why) +
               "</td></tr>\n";
    return out + "</table>\n" + page_end;
}

// The rule for .card[hidden] is needed because display: flex on .card would otherwise override the
// hidden attribute that the script sets. Click areas stay invisible until the pointer is over the
// picture or the gauge's box is ticked. The raw string ends at the first closing bracket followed
// by a double quote, so the text must not contain that pair.
const char stylesheet[] = R"(body { font: 15px/1.4 sans-serif; margin: 1.5em; color: #1d1d1f; background: #f6f6f4; }
h1 { font-size: 1.6em; margin: 0 0 .2em; }
h2 { font-size: 1.2em; margin: 1.2em 0 .4em; }
code, .panel-line { font-family: monospace; }
.panel-line { padding: 3px 5px; line-height: 1.5; }
.rule { white-space: nowrap; }
.asked, .count, .facts { color: #555; }
.filters { display: flex; flex-wrap: wrap; gap: 1em; align-items: center; margin: 1em 0; }
.filters fieldset { border: 1px solid #ccc; border-radius: 4px; }
.cards { display: flex; flex-wrap: wrap; gap: 12px; }
.card { display: flex; flex-direction: column; gap: 4px; width: 180px; padding: 8px; background: #fff;
  border: 1px solid #ddd; border-radius: 6px; color: inherit; text-decoration: none; }
.card:hover { border-color: #3967d6; }
.card[hidden], .folder[hidden] { display: none; }
.thumb { display: flex; align-items: center; justify-content: center; height: 110px; background: #222; }
.thumb.none { color: #bbb; font-size: .9em; }
.thumb img { width: 170px; height: 110px; object-fit: contain; }
.picture { image-rendering: pixelated; }
.picture.missing { outline: 3px dashed #c00; }
.name { font-weight: bold; overflow-wrap: anywhere; }
.module { font-family: monospace; font-size: .85em; color: #555; overflow-wrap: anywhere; }
.reason { font-size: .85em; color: #7a2222; overflow-wrap: anywhere; }
.card .reason { display: -webkit-box; -webkit-line-clamp: 4; -webkit-box-orient: vertical; overflow: hidden; }
.verdict { display: inline-block; padding: 1px 8px; border-radius: 10px; font-size: .85em; color: #fff; width: max-content; }
.verdict.sound { background: #2e7d32; }
.verdict.warnings { background: #b26a00; }
.verdict.error { background: #c62828; }
.verdict.unjudged { background: #616161; }
table { border-collapse: collapse; background: #fff; }
th, td { border: 1px solid #ddd; padding: 3px 8px; text-align: left; vertical-align: top; }
tr.error td:first-child { color: #c62828; }
tr.warning td:first-child { color: #b26a00; }
tr:target { background: #fff4c2; }
.pictures { display: flex; flex-wrap: wrap; gap: 20px; align-items: flex-start; }
figure { margin: 0; }
figcaption { font-size: .85em; color: #555; }
.shot { position: relative; }
.shot img { display: block; }
.area { position: absolute; box-sizing: border-box; border: 2px solid #00e5ff; background: rgba(0, 229, 255, .18);
  color: #00363d; font: bold 11px sans-serif; visibility: hidden; }
.shot:hover .area, .enlarged:has(.show-areas:checked) .area { visibility: visible; }
.gauge { border-top: 1px solid #ccc; margin-top: 1.5em; }
)";

// Reads the address first and sets the fields from it, then lets apply hide the cards that do not
// fit and the folders left with no card. Each input runs apply and then remember, which replaces
// the current history entry, so typing does not fill the Back button's list. The words verdict, q
// and areas in the address are what links to the site may use. As in the stylesheet, a closing
// bracket directly before a double quote would end the string.
const char script[] = R"(// The index's filters, a verdict and a search by name, kept in the page's
// address (#verdict=error&q=nav) so that a link can give them; on a module's
// page, #areas shows every gauge's click areas.
(function () {
  var asked = {};
  location.hash.replace(/^#/, '').split('&').forEach(function (part) {
    var pair = part.split('=');
    if (pair[0]) asked[pair[0]] = decodeURIComponent(pair[1] || '');
  });
  if ('areas' in asked)
    document.querySelectorAll('.show-areas').forEach(function (box) { box.checked = true; });
  var search = document.getElementById('search');
  if (!search) return;
  var cards = document.querySelectorAll('.card');
  var shown = document.getElementById('shown');
  function chosen() {
    var on = document.querySelector('input[name=verdict]:checked');
    return on ? on.value : 'all';
  }
  function apply() {
    var verdict = chosen(), words = search.value.trim().toLowerCase(), count = 0;
    cards.forEach(function (card) {
      var fits = (verdict === 'all' || card.getAttribute('data-verdict') === verdict) &&
                 card.getAttribute('data-name').indexOf(words) >= 0;
      card.hidden = !fits;
      count += fits ? 1 : 0;
    });
    document.querySelectorAll('.folder').forEach(function (folder) {
      folder.hidden = !folder.querySelector('.card:not([hidden])');
    });
    shown.textContent = count + ' of ' + cards.length + ' shown';
    document.getElementById('nomatch').hidden = count > 0;
  }
  function remember() {
    var parts = [];
    if (chosen() !== 'all') parts.push('verdict=' + chosen());
    if (search.value) parts.push('q=' + encodeURIComponent(search.value));
    history.replaceState(null, '', parts.length ? '#' + parts.join('&') : location.pathname);
  }
  if (asked.q) search.value = asked.q;
  document.querySelectorAll('input[name=verdict]').forEach(function (radio) {
    if (radio.value === asked.verdict) radio.checked = true;
  });
  document.getElementById('filters').addEventListener('input', function () { apply(); remember(); });
  apply();
})();
)";

} // namespace

// Escapes both kinds of quote as well, so the result fits in an attribute's value and not just
// between tags. Each character is looked at once, so the & of an entity just written is not
// escaped again; calling it twice on the same text would do that.
std::string html_escaped(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The name is relative to the top of the site, so pages in modules put "../" in front. The pages
// use three endings for which: empty for the gauge's own size, "-big" for the enlarged picture and
// "-lit" for the one with every lamp lit.
std::string picture_name(const std::string &path, int place, const char *which) {
    return "pictures/" + page_id(path) + "-g" + std::to_string(place) + which + ".png";
}

// Brings the longer side to at most 480 pixels in whole steps, held between 2 and 16. A gauge of
// 100 by 60 gets 4, one 300 wide would get 1 and is raised to 2, and one 20 wide would get 24 and
// is cut to 16. Without a size the answer is 4, which avoids dividing by zero.
int enlarged_scale(int width, int height) {
    const int longest = width > height ? width : height;
    int scale = longest > 0 ? 480 / longest : 4;
    return scale < 2 ? 2 : scale > 16 ? 16 : scale;
}

// The file's stem alone names the gauge of a module that declares one; with several the gauge's
// name follows, as in "radios!Nav". The declared count decides, not the number of gauges listed in
// the entry.
std::string panel_name(const CatalogueEntry &entry, const CatalogueGauge &gauge) {
    const std::string stem = stem_of(entry.path);
    return entry.gauge_count > 1 ? stem + "!" + gauge.name : stem;
}

// The keys are paths with forward slashes, relative to the top of the site, and the links inside
// the pages count on exactly these names. Entries with the same path would share a key, and the
// later page would replace the earlier one.
std::map<std::string, std::string> site_pages(const std::vector<std::string> &folders,
                                              const std::vector<CatalogueEntry> &entries,
                                              const std::vector<CatalogueRule> &rules) {
    std::map<std::string, std::string> files;
    files["index.html"] = index_page(folders, entries);
    files["rules.html"] = rules_page(rules);
    files["catalogue.css"] = stylesheet;
    files["catalogue.js"] = script;
    for (const CatalogueEntry &e : entries)
        files["modules/" + page_id(e.path) + ".html"] = module_page(folders, e);
    return files;
}

} // namespace gaugebench
