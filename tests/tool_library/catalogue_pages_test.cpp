// The catalogue's pure parts, as a library: an entry written as text and
// read back whole, with tabs, line ends and backslashes in its fields; text
// that is cut short or damaged refused, so that every module is judged
// again; names escaped for HTML; page names made of letters, digits and
// dashes alone, one per path; a gauge's name as a panel line writes it; the
// pages' links relative and the folders shown from the folder asked for.
#include <stdio.h>

#include <string>
#include <vector>

#include "catalogue_entry.h"
#include "check.h"
#include "site_pages.h"

using namespace gaugebench;

namespace {

// The entry shared by the tests below, filled with values that are awkward to store or show:
// several of their expected strings are derived from it, so a change here must be carried over to
// them.
CatalogueEntry sample() {
    CatalogueEntry e;
    // Mixes both kinds of slash, with a backslash before the file name, and holds an apostrophe,
    // an ampersand and a non-ASCII letter.
    e.path = "C:/FS98/Gauges/Maker's & Co/Zürich\\radios.gau";
    e.size = 7680;
    // Above 2 to the 53rd and not a multiple of 16, so a detour through a double would change it
    // and fail the round trip.
    e.written = 134435101848538842ull;
    e.hash = content_hash("bytes");
    e.code = 0;
    e.verdict = "warnings";
    // The module has two gauges but only the second is listed, so a page that numbered gauges by
    // their index in the list would show the wrong number.
    e.gauge_count = 2;
    // Holds a real tab and line end, and also a backslash followed by the letter n, which must not
    // come back as a line end.
    e.findings.push_back({"warning", "area-outside-parent", "line\twith a tab\nand a line end \\n"});
    CatalogueGauge g;
    g.place = 2;
    g.name = "Com1 <b> & \"x\"";
    g.width = 16;
    g.height = 8;
    g.has_lamps = true;
    g.drawn = true;
    g.areas.push_back({-1, 0, 3, 2, "5", "0xA1 (161)", "0x102 (258)"});
    g.elements.push_back({"lamp", 4, 5, "0x11 (17)"});
    e.gauges.push_back(g);
    return e;
}

// Compares two entries field by field. The list sizes are compared before the loops, which index
// both sides by the first one's size.
bool same(const CatalogueEntry &a, const CatalogueEntry &b) {
    if (a.path != b.path || a.size != b.size || a.written != b.written || a.hash != b.hash || a.code != b.code ||
        a.verdict != b.verdict || a.reason != b.reason || a.gauge_count != b.gauge_count ||
        a.findings.size() != b.findings.size() || a.gauges.size() != b.gauges.size())
        return false;
    for (size_t i = 0; i < a.findings.size(); ++i)
        if (a.findings[i].level != b.findings[i].level || a.findings[i].rule != b.findings[i].rule ||
            a.findings[i].line != b.findings[i].line)
            return false;
    for (size_t i = 0; i < a.gauges.size(); ++i) {
        const CatalogueGauge &x = a.gauges[i], &y = b.gauges[i];
        if (x.place != y.place || x.name != y.name || x.width != y.width || x.height != y.height ||
            x.has_lamps != y.has_lamps || x.drawn != y.drawn || x.areas.size() != y.areas.size() ||
            x.elements.size() != y.elements.size())
            return false;
        for (size_t k = 0; k < x.areas.size(); ++k)
            if (x.areas[k].left != y.areas[k].left || x.areas[k].bottom != y.areas[k].bottom ||
                x.areas[k].cursor != y.areas[k].cursor || x.areas[k].help != y.areas[k].help ||
                x.areas[k].event != y.areas[k].event)
                return false;
        for (size_t k = 0; k < x.elements.size(); ++k)
            if (x.elements[k].kind != y.elements[k].kind || x.elements[k].x != y.elements[k].x ||
                x.elements[k].y != y.elements[k].y || x.elements[k].variables != y.elements[k].variables)
                return false;
    }
    return true;
}

void check_round_trip() {
    // The opposite of the sample: a reason, but no findings and no gauges, so that empty lists and
    // an unset size are written and read too.
    CatalogueEntry failed;
    failed.path = "loops.gau";
    failed.code = 1;
    failed.verdict = "error";
    failed.reason = "loops.gau: its callback did not return within 1 s [call-overran]";
    // The texts are simply joined, so the reader has to find where one entry ends and the next
    // begins.
    const std::string text = entry_text(sample()) + entry_text(failed);
    std::vector<CatalogueEntry> read;
    check(read_entries(text, read) && read.size() == 2 && same(read[0], sample()) && same(read[1], failed),
          "two entries written and read back: %u read from\n%s", unsigned(read.size()), text.c_str());
    // Cleared first, so that the emptiness checked next does not depend on whether reading
    // replaces or appends.
    read.clear();
    check(read_entries("", read) && read.empty(), "no text: no entries");
}

void check_damaged() {
    // The first two cases cut this valid text: one loses its last four characters, the length of
    // "end" and its line end, the other stops three characters before the end of an early line.
    // The rest are written by hand and short, so that each has one thing wrong with it.
    const std::string good = entry_text(sample());
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"cut short before its end line", good.substr(0, good.size() - 4)},
        {"cut in the middle of a line", good.substr(0, good.find('\n', 10) - 3)},
        {"a size that is no number", "module\ta.gau\tbig\t0\th\t0\tsound\t\t0\nend\n"},
        {"a line of an unknown kind", "module\ta.gau\t1\t0\th\t0\tsound\t\t0\nwhat\nend\n"},
        {"a field too few", "module\ta.gau\t1\t0\th\t0\tsound\t0\nend\n"},
        {"an area before any gauge", "module\ta.gau\t1\t0\th\t0\tsound\t\t0\narea\t0\t0\t1\t1\tn\tn\tn\nend\n"},
        {"an end without a module", "end\n"},
        {"an exit code that is no number", "module\ta.gau\t1\t0\th\tx\tsound\t\t0\nend\n"},
    };
    for (const auto &c : cases) {
        std::vector<CatalogueEntry> read;
        // Only the refusal counts; the number of entries read before it is shown for information.
        check(!read_entries(c.text, read), "%s: read as %u entries", c.what, unsigned(read.size()));
    }
}

void check_names() {
    check(html_escaped("Nav <b> & \"x\" 'y' Zürich") == "Nav &lt;b&gt; &amp; &quot;x&quot; &#39;y&#39; Zürich",
          "escaped: %s", html_escaped("Nav <b> & \"x\" 'y' Zürich").c_str());
    // The first two differ only in the case of a letter and the third only in its folder, so a
    // name made from the lowered stem alone would clash. Another has a stem without a letter or
    // digit, and the last has neither folder nor extension.
    const char *paths[] = {"Gauges/radios.gau", "Gauges/Radios.gau", "Gauges/a/radios.gau",
                           "Gauges/Zürich ä/lämp faults.gau", "Gauges/<&>.gau", "x"};
    std::vector<std::string> ids;
    for (const char *path : paths) {
        const std::string id = page_id(path);
        bool plain = !id.empty();
        for (char c : id)
            plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
        check(plain && id == page_id(path), "%s: page name %s", path, id.c_str());
        // Each name is held against all earlier ones, so every pair is compared once.
        for (const std::string &other : ids)
            check(other != id, "%s: page name %s given to another path too", path, id.c_str());
        ids.push_back(id);
    }
    // rfind with position 0 tests for a prefix. The name starts with the stem in lower case, its
    // dot and underscore turned into dashes; what follows the last dash is left open.
    check(page_id("Gauges/taviron.AP_B.gau").rfind("taviron-ap-b-", 0) == 0, "page name from the file's stem: %s",
          page_id("Gauges/taviron.AP_B.gau").c_str());
    // The two copies differ only in gauge_count: with 1 the module's name is enough, with 2 the
    // gauge's name follows after "!". The panel name is raw text, and escaping is left to the
    // pages.
    CatalogueEntry one = sample(), several = sample();
    one.gauge_count = 1;
    check(panel_name(one, one.gauges[0]) == "radios" && panel_name(several, several.gauges[0]) == "radios!Com1 <b> & \"x\"",
          "panel names: %s, %s", panel_name(one, one.gauges[0]).c_str(),
          panel_name(several, several.gauges[0]).c_str());
    // Small gauges are enlarged most: 8 x 6 by 16 gives 128 x 96, while 2000 x 10 is still doubled
    // to 4000 x 20. A gauge of no size must get a scale too, here 4.
    const struct {
        int width, height, scale;
    } scales[] = {{8, 6, 16}, {192, 90, 2}, {319, 79, 2}, {100, 30, 4}, {0, 0, 4}, {2000, 10, 2}};
    for (const auto &s : scales)
        check(enlarged_scale(s.width, s.height) == s.scale, "%d x %d enlarged %d times, not %d", s.width, s.height,
              enlarged_scale(s.width, s.height), s.scale);
}

void check_pages() {
    // One folder, one module and one rule. The folder asked for ends in a slash here and has none
    // in the empty case below. The rule has the name used by the sample's finding, so the module's
    // page can link to it.
    const auto files = site_pages({"C:/FS98/Gauges/"}, {sample()}, {{"area-outside-parent", "warning", "why <it>"}});
    const std::string module_page = "modules/" + page_id(sample().path) + ".html";
    check(files.count("index.html") && files.count("rules.html") && files.count("catalogue.css") &&
              files.count("catalogue.js") && files.count(module_page),
          "the site's files: %u", unsigned(files.size()));
    // Runs over every file, the style sheet and script included, so none of them may contain
    // "http" even in a comment.
    for (const auto &[name, text] : files) {
        check(text.find("href=\"/") == std::string::npos && text.find("src=\"/") == std::string::npos &&
                  text.find("=\"C:") == std::string::npos && text.find("http") == std::string::npos,
              "%s: a link that is not relative", name.c_str());
        check(text.find("Com1 <b>") == std::string::npos, "%s: the gauge's name unescaped", name.c_str());
    }
    const std::string index = files.at("index.html");
    // Of C:/FS98/Gauges/ only the last folder's name is kept, and the backslash before the file
    // name does not show up in the heading.
    check(index.find("<h2>Gauges/Maker&#39;s &amp; Co/Zürich</h2>") != std::string::npos,
          "the folder shown from the folder asked for:\n%s", index.c_str());
    // The 2 in the anchor and in the picture's name is the gauge's place, not its index in the
    // list, which is 0.
    check(index.find("href=\"" + module_page + "#gauge-2\"") != std::string::npos &&
              index.find("src=\"pictures/" + page_id(sample().path) + "-g2-big.png\"") != std::string::npos,
          "the card links the gauge on its module's page and shows its picture");
    const std::string page = files.at(module_page);
    check(page.find("C:/") == std::string::npos && page.find("in <code>Gauges/Maker&#39;s &amp; Co/Zürich</code>") !=
                                                       std::string::npos,
          "the module page shows its folder from the folder asked for");
    // Module pages lie one folder down, hence the "../" before the rules page. The panel line is
    // the raw panel name escaped once, and the sample's gauge has lamps, so a lit picture is
    // expected.
    check(page.find("href=\"../rules.html#area-outside-parent\"") != std::string::npos &&
              page.find("gauge01=radios!Com1 &lt;b&gt; &amp; &quot;x&quot;, 0, 0") != std::string::npos &&
              page.find("-g2-lit.png") != std::string::npos,
          "the module page: the rule's link, the panel line, the lit picture:\n%s", page.c_str());
    check(files.at("rules.html").find("why &lt;it&gt;") != std::string::npos, "the rules page escapes the why");
    const auto empty = site_pages({"Gauges"}, {}, {});
    // The four are the index, the rules page, the style sheet and the script, which are written
    // even without modules.
    check(empty.at("index.html").find("No modules were found") != std::string::npos && empty.size() == 4,
          "an empty catalogue says so, and has no module page");
}

} // namespace

// A failed check is only counted, so the later groups still run; the summary comes last because it
// reads the tally they leave.
int main() {
    check_round_trip();
    check_damaged();
    check_names();
    check_pages();
    return check_summary("catalogue_pages_test");
}
