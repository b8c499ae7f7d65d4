// "gaugebench catalogue DIR... -o SITE": a Gauges folder as a site to look
// through. Each module is judged as check judges it and each of its gauges
// drawn, in child copies of the program (the driver, child_driver.h, starts
// a new child after one that a module ended); the site's pages are made
// here, where no module code runs. The site keeps each module's entry with
// its file's size, time and hash: a module found unchanged at the next run
// is not judged again.
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>

#include "module_project.h"
#include "area_tree.h"
#include "callback_answers.h"
#include "catalogue_entry.h"
#include "check_child.h"
#include "check_module.h"
#include "check_progress.h"
#include "child_driver.h"
#include "child_protocol.h"
#include "command_options.h"
#include "commands.h"
#include "element_kinds.h"
#include "gauge_picture.h"
#include "json_text.h"
#include "module_folders.h"
#include "module_guard.h"
#include "module_output.h"
#include "module_project.h"
#include "module_session.h"
#include "png_writer.h"
#include "rules.h"
#include "site_pages.h"
#include "tool_output.h"
#include "usage_error.h"
#include "user_files.h"
#include "variable_values.h"
#include "wide_text.h"

namespace gaugebench {

// Turns folders of modules into a static site, running module code in child copies where it can.
// The tool's side walks the folders, compares each file with the entry kept from the last run, and
// hands the changed ones to children started as catalogue-module; there each module is checked
// first and drawn after that if it passes. An entry travels back as text, in the same form the
// state file keeps, and goes into the slot of its module, so the order of the walk holds whatever
// order verdicts come in. Pages are written next, then stale files are removed, and the state is
// saved last.
const char catalogue_usage[] =
    "usage: gaugebench catalogue DIR... -o SITE [--jobs N] [--progress]\n"
    "\n"
    "Makes a site to look through of every module in the folders and below\n"
    "(files that are no .gau files are passed over): an index with a card per\n"
    "gauge (its picture, name and verdict; filters by verdict and a search by\n"
    "name), a page per module and a page of the rules. Each module is judged\n"
    "as check judges it (sound, warnings, error, or could not be judged, with\n"
    "each finding and its rule); each gauge is drawn as draw draws it, at its\n"
    "own size, enlarged, and with every lamp lit where it has lamps, its click\n"
    "areas shown over the picture on hover, each with its help id, cursor and\n"
    "event; its lamps and readouts with the variables they read; its name as a\n"
    "panel line writes it (MODULE!GAUGE in a module of several) and a\n"
    "gaugeNN= line for panel.cfg. Open SITE/index.html in a browser: the pages\n"
    "need no network and every link is relative.\n"
    "\n"
    "SITE is made if it is missing. A second run into the same SITE judges\n"
    "again only the modules whose size, time or bytes changed, and removes the\n"
    "pages and pictures of modules gone from the folders. --jobs N judges\n"
    "up to N modules at once (default: the processors there are); --progress\n"
    "says on standard error how far the run is (\"catalogue: 37 of 212\n"
    "modules\"), which it does anyway when standard error is a console.\n"
    "\n"
    "exit codes: as check over the same files: 0 every module sound or with\n"
    "warnings, 1 a module failed, 2 bad usage, a folder that cannot be read or\n"
    "a file that cannot be judged.\n";

namespace {

// Handed to the child driver as its limit; modules judged in this process run without it.
constexpr DWORD module_limit_ms = 60000;
// Holds the entries' texts one after another, at the top of the site; the next run reads it before
// it decides what to judge.
const char state_file[] = "catalogue.state";

// The level word of the rule an error line ends with (" [id]").
std::string rule_of_line(const std::string &line) {
    const size_t open = line.rfind(" [");
    if (open == std::string::npos || line.empty() || line.back() != ']')
        return "";
    // The 3 taken off are the space and the two brackets: for "x [ab]", size 6 and open 1, this
    // takes 2 characters from position 3, "ab".
    return line.substr(open + 2, line.size() - open - 3);
}

// Takes off the line ends a report closes with. rule_of_line needs this, since it finds a rule
// only when the very last character is the bracket.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// ---- the child's side: one module judged and drawn ----

bool save(const Picture &picture, int scale, const std::string &path, std::string &why) {
    return save_picture(picture, scale, path, why);
}

// Every area with a box, as the check words its help id, cursor and event.
std::vector<CatalogueArea> areas_of(const bench::GaugeHost &host) {
    std::vector<CatalogueArea> out;
    for (const PlacedArea &a : place_areas(host)) {
        // An area without a box has no place over the picture; one that is the whole gauge is left
        // out too.
        if (!a.has_box || a.whole_gauge)
            continue;
        const MouseArea &r = *a.record;
        CatalogueArea area;
        area.left = a.left;
        area.top = a.top;
        area.right = a.right;
        area.bottom = a.bottom;
        // Cursor 0 is a real value and is written as "0"; only a negative one means none. For the
        // help id and event below it is zero that means none.
        area.cursor = r.cursor < 0 ? "none" : std::to_string(r.cursor);
        area.help = r.help_id ? id_text(r.help_id) : "none";
        area.event = r.event_id ? id_text(r.event_id) : "none";
        out.push_back(area);
    }
    return out;
}

std::vector<CatalogueElement> elements_of(const bench::GaugeHost &host) {
    std::vector<CatalogueElement> out;
    for (const bench::TreeElement &placed : host.elements()) {
        // An element of a kind without a row in the table is passed over: there would be no word
        // for it and no way to read its variables.
        const KindRow *kind = element_kind(placed.header->kind);
        if (!kind)
            continue;
        CatalogueElement element;
        element.kind = kind->word;
        element.x = placed.header->position.x;
        element.y = placed.header->position.y;
        // Zero ids are skipped and the rest joined, so ids A, 0, B are listed as "A, B" with no
        // empty place between.
        for (uint32_t id : kind->variables(*placed.header))
            if (id)
                element.variables += (element.variables.empty() ? "" : ", ") + id_text(id);
        out.push_back(element);
    }
    return out;
}

// The selected gauge installed, drawn as draw draws it and with every lamp
// lit, and killed; its pictures written into `pictures`.
CatalogueGauge draw_gauge(bench::GaugeHost &host, const std::string &path, const std::string &site) {
    CatalogueGauge g;
    // Counted from 1, while the host counts from 0: the second gauge has place 2 and its picture
    // ends in "-g2.png".
    g.place = int(host.selected_gauge()) + 1;
    g.name = host.gauge()->name ? utf8_from_ansi(host.gauge()->name) : "";
    g.width = host.gauge_size().cx;
    g.height = host.gauge_size().cy;
    g.areas = areas_of(host);
    g.elements = elements_of(host);
    // The host's order of the life cycle: the callbacks below must be asked after these calls and
    // before the kill, while the gauge is installed.
    or_end_run(host, host.install(0));
    or_end_run(host, host.initialize());
    or_end_run(host, host.update());
    or_end_run(host, host.generate(0));
    or_end_run(host, host.draw());
    CallbackAnswers answers = run_callbacks(host, {});
    PictureCache cache;
    Picture picture, lit;
    std::string why;
    const int scale = enlarged_scale(g.width, g.height);
    // True only when the picture was composed and both sizes were saved; the chain stops at the
    // first failure. The reason is not passed on, so a gauge that cannot be drawn stays in the
    // entry without a picture and leaves the module's verdict as it was.
    g.drawn = compose_picture(host, answers, cache, picture, why) &&
              save(picture, 1, site + "/" + picture_name(path, g.place, ""), why) &&
              save(picture, scale, site + "/" + picture_name(path, g.place, "-big"), why);
    // Changes the same answers the plain picture was composed from, so this must come after that
    // picture is saved. Other elements keep what their callbacks answered.
    for (ElementAnswer &answer : answers.elements)
        if (answer.kind && std::string(answer.kind->word) == "lamp") {
            // Its first picture, as a callback that returns index 0 shows it.
            answer.shown = true;
            answer.index = 0;
            g.has_lamps = true;
        }
    // From here has_lamps means that the lit picture exists, not merely that the gauge has a lamp.
    // pictures_of relies on that when it names the files to keep.
    if (g.drawn && g.has_lamps)
        g.has_lamps = compose_picture(host, answers, cache, lit, why) &&
                  save(lit, scale, site + "/" + picture_name(path, g.place, "-lit"), why);
    cache.release();
    or_end_run(host, host.kill());
    return g;
}

// Judges the module with check's own code, which runs its whole life, and loads it a second time
// for the pictures only if that ended with exit_ok. A module that failed or could not be judged
// therefore has no gauges in its entry. Size, time and hash stay unset here; the tool's side fills
// them in.
CatalogueEntry judge_here(const std::string &path, const std::string &site) {
    CatalogueEntry entry;
    entry.path = path;
    std::vector<bench::Finding> findings;
    // Judged with its own project file in force (its time limit), as check does.
    std::string mistake;
    bool strict = false;
    // A mistake in the project file leaves the module not judged, with exit_usage, before any of
    // its code is loaded by the check.
    if (!enter_module_project(path, strict, mistake)) {
        entry.code = exit_usage;
        entry.verdict = "not judged";
        entry.reason = mistake;
        return entry;
    }
    // Asked for plain text and without strict, so warnings leave the code at exit_ok and the
    // failure line can be used as the reason as it stands.
    const ModuleReport checked = check_module_here(path, false, false, &findings);
    take_module_output(); // what the module printed: check shows it, the catalogue does not
    entry.code = checked.code;
    for (const bench::Finding &f : findings)
        entry.findings.push_back({bench::level_word(f.rule->level), f.rule->id,
                                  path + ": " + bench::level_word(f.rule->level) + ": " + f.rule->id + ": " + f.what});
    if (checked.code != exit_ok) {
        entry.verdict = checked.code == exit_check_failed ? "error" : "not judged";
        // The check puts the line of a failed module in out, but that of a file it could not judge
        // in err.
        entry.reason = trimmed(checked.code == exit_check_failed ? checked.out : checked.err);
        // A check that breaks off early, as when the module does not open or a bitmap is
        // unreadable, returns before it hands over its findings. The reason line then stands in as
        // the one finding, with the rule from its closing bracket, or an empty rule if it has
        // none.
        if (checked.code == exit_check_failed && entry.findings.empty())
            entry.findings.push_back({"error", rule_of_line(entry.reason), entry.reason});
        return entry;
    }
    // An error finding would have failed the check above, so whatever is left here is of a lower
    // level.
    entry.verdict = entry.findings.empty() ? "sound" : "warnings";
    bench::GaugeHost host;
    std::string why;
    if (!open_module(host, path, why)) {
        entry.verdict = "error";
        entry.code = exit_check_failed;
        entry.reason = path + ": " + why;
        return entry;
    }
    entry.gauge_count = host.gauge_count();
    host.connect();
    or_end_run(host, host.module_init());
    // select_gauge returns false past the last gauge, which ends the loop. Each gauge is installed
    // and killed inside draw_gauge before the next is selected, and the module is deinitialized
    // after them all.
    for (size_t g = 0; host.select_gauge(g); ++g)
        entry.gauges.push_back(draw_gauge(host, path, site));
    or_end_run(host, host.module_deinit());
    return entry;
}

// ---- the tool's side ----

struct FileFacts {
    uint64_t size = 0, written = 0;
    // Stays empty when the file could not be read; the command takes that as the sign not to keep
    // the entry for the next run.
    std::string hash;
};

// Reads the whole file on every run, since the hash is compared as well as size and time. On a
// failed read the size and time may already be set, but the hash is still empty.
bool file_facts(const std::string &path, FileFacts &facts) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(system_path(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    // Windows gives size and time as two 32-bit halves: high 1 and low 5 make 4294967301.
    facts.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    facts.written = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    std::string bytes, why;
    if (!read_file(path, bytes, why))
        return false;
    facts.hash = content_hash(bytes);
    return true;
}

// The folder, made with the folders above it if missing; false with why.
bool have_folder(const std::string &path, std::string &why) {
    const std::wstring wide = system_path(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return true;
        why = path + ": cannot make the folder: it is a file";
        return false;
    }
    const size_t slash = path.find_last_of("/\\");
    // Makes the folders from the top down: "a/b/c" makes "a", then "a/b", then itself. It stops at
    // a drive, so "C:/site" does not try to make "C:", and at a leading slash.
    if (slash != std::string::npos && slash > 0 && path[slash - 1] != ':' &&
        !have_folder(path.substr(0, slash), why))
        return false;
    // A folder that appeared since the look above is as good as one made here. A closing slash
    // leads here too: for "site/" the call before has just made "site".
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        why = path + ": cannot make the folder: " + system_words(GetLastError());
        return false;
    }
    return true;
}

// Writes the file unless it holds these bytes already.
bool write_if_changed(const std::string &path, const std::string &bytes, std::string &why) {
    std::string old, ignored;
    // A file that is missing or cannot be read counts as different and is written. One with the
    // same bytes keeps its write time.
    if (read_file(path, old, ignored) && old == bytes)
        return true;
    return write_file(path, bytes.data(), bytes.size(), why);
}

// The files of one of the site's own folders ("modules", "pictures") that
// no entry names any more: a module gone from the folders, a gauge gone
// from a module, a lamp picture no longer drawn. Only the kind of file the
// site writes there is removed.
void remove_stale(const std::string &site, const std::string &folder, const char *extension,
                  const std::set<std::string> &kept) {
    WIN32_FIND_DATAW found;
    const std::string pattern = site + "/" + folder + "/*" + extension;
    HANDLE search = FindFirstFileW(system_path(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Put in the form "modules/ID.html", relative to the site with a forward slash, because
        // the kept names are written that way and are compared character by character.
        const std::string name = folder + "/" + narrow(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !kept.count(name))
            DeleteFileW(system_path(site + "/" + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Must name exactly what draw_gauge saves: a new picture suffix added there but not here would be
// deleted at the end of the same run.
std::set<std::string> pictures_of(const std::vector<CatalogueEntry> &entries) {
    std::set<std::string> out;
    for (const CatalogueEntry &e : entries)
        for (const CatalogueGauge &g : e.gauges) {
            if (!g.drawn)
                continue;
            out.insert(picture_name(e.path, g.place, ""));
            out.insert(picture_name(e.path, g.place, "-big"));
            if (g.has_lamps)
                out.insert(picture_name(e.path, g.place, "-lit"));
        }
    return out;
}

std::vector<CatalogueRule> rule_rows() {
    std::vector<CatalogueRule> out;
    for (const bench::Rule &r : bench::rules())
        out.push_back({r.id, bench::level_word(r.level), r.why});
    return out;
}

struct CatalogueRequest {
    std::vector<std::string> folders;
    std::string site;
    // 0 stands for as many as there are processors; --jobs itself accepts no 0.
    unsigned jobs = 0;
    bool progress = false;
};

bool parse_request(const Arguments &args, CatalogueRequest &request, std::string &why) {
    const CommandSyntax syntax{
        {{"-o", "the site's folder", keep_value(request.site)},
         {"--jobs", "a whole number from 1 to 64",
          [&](const std::string &value) {
              int jobs = 0;
              if (!parse_whole_number(value, 1, 64, jobs))
                  return false;
              request.jobs = unsigned(jobs);
              return true;
          }},
         {"--progress", "", set_flag(request.progress)}},
        1, std::numeric_limits<size_t>::max(), "no folder given"};
    if (!read_command_line(syntax, args, request.folders, why))
        return false;
    // The syntax asks for at least one folder; a missing -o is found here, after the line has been
    // read.
    if (!request.site.empty())
        return true;
    why = "no site folder given (-o SITE)";
    return false;
}

// The modules of the folders in the walk's order; a folder without any is
// an empty part of the catalogue, not a failure. The walk's notes (a link
// passed over) go to standard error.
bool walk(const std::vector<std::string> &folders, std::vector<std::string> &modules, std::string &why) {
    // All the folders are looked at before the walk begins, so a mistyped one ends the run before
    // anything is judged or written.
    for (const std::string &folder : folders)
        if (!is_folder(folder)) {
            why = folder + (file_exists(folder) ? ": not a folder (catalogue takes folders of modules)"
                                                : ": cannot read the folder: there is no such folder") +
                  bench::rule_tag("file-unreadable");
            return false;
        }
    std::vector<std::string> found, notes;
    if (!modules_in(folders, found, why, &notes))
        return false;
    for (const std::string &note : notes)
        write_err(note + "\n");
    // A path in the result that is itself a folder is dropped, so that what follows deals with
    // files alone.
    for (const std::string &path : found)
        if (!is_folder(path))
            modules.push_back(path);
    return true;
}

} // namespace

int catalogue_module_command(const Arguments &args) {
    // The child's command: SITE MODULE...
    if (args.size() < 2)
        return usage_error("catalogue", "the judging child takes the site and its modules");
    const std::string site = args[0];
    const std::vector<std::string> modules(args.begin() + 1, args.end());
    // The entry's text is the report's output, which the tool's side parses again in take;
    // anything else printed there would make it unreadable.
    auto judge = [&](const std::string &module) {
        const CatalogueEntry entry = judge_here(module, site);
        return ModuleReport{entry.code, entry_text(entry), ""};
    };
    if (is_child())
        return report_modules_in_child(modules, judge, bench::modules_stay_loaded);
    // Run by hand rather than as a child, the command prints the entries' texts and gives the
    // worst code.
    int worst = exit_ok;
    for (const std::string &module : modules) {
        const ModuleReport report = judge(module);
        write_out(report.out);
        worst = std::max(worst, report.code);
    }
    return worst;
}

int catalogue_command(const Arguments &args) {
    CatalogueRequest request;
    std::string why;
    if (!parse_request(args, request, why))
        return usage_error("catalogue", why);
    std::vector<std::string> modules;
    if (!walk(request.folders, modules, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    // Made before the judging, since the children save their pictures into the folder while they
    // run.
    if (!have_folder(request.site, why) || !have_folder(request.site + "/modules", why) ||
        !have_folder(request.site + "/pictures", why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    // What the last run into this site knew.
    std::map<std::string, CatalogueEntry> known;
    {
        std::string text, ignored;
        std::vector<CatalogueEntry> last;
        // A missing or unreadable state is no error: known stays empty and every module is judged.
        if (read_file(request.site + "/" + state_file, text, ignored) && read_entries(text, last))
            for (CatalogueEntry &e : last)
                known[e.path] = e;
    }
    // entries and facts run parallel to modules; to_judge holds positions in them. With modules 1
    // and 3 of five changed it is {1, 3}, and verdict k = 1 belongs to module 3.
    std::vector<CatalogueEntry> entries(modules.size());
    std::vector<FileFacts> facts(modules.size());
    std::vector<size_t> to_judge;
    for (size_t i = 0; i < modules.size(); ++i) {
        entries[i].path = modules[i];
        const bool read = file_facts(modules[i], facts[i]);
        const auto last = known.find(modules[i]);
        if (read && last != known.end() && last->second.size == facts[i].size &&
            last->second.written == facts[i].written && last->second.hash == facts[i].hash)
            entries[i] = last->second;
        else
            to_judge.push_back(i);
    }
    // Counts the modules to judge, not those taken over unchanged.
    CheckProgress progress(to_judge.size(), request.progress, "catalogue");
    auto take = [&](size_t k, const ModuleVerdict &v) {
        const size_t i = to_judge[k];
        CatalogueEntry entry;
        std::vector<CatalogueEntry> read;
        // The child's text is accepted only if the module did not end the run and exactly one
        // entry reads back; otherwise an entry is made up from what is known, so each verdict
        // fills its slot.
        if (v.ended_line.empty() && read_entries(v.out, read) && read.size() == 1) {
            entry = read[0];
        } else {
            entry.path = modules[i];
            // Without an ended line the text itself was unusable, which counts as a failed check;
            // with one, the driver's code decides between "error" and "not judged".
            entry.code = v.ended_line.empty() ? exit_check_failed : v.code;
            entry.verdict = entry.code == exit_usage ? "not judged" : "error";
            entry.reason = v.ended_line.empty() ? modules[i] + ": the judging ended without a report" : v.ended_line;
            entry.findings.push_back({"error", rule_of_line(entry.reason), entry.reason});
        }
        // These were taken before the judging, so a file changed in the meantime differs from its
        // entry at the next run and is judged again.
        entry.size = facts[i].size;
        entry.written = facts[i].written;
        entry.hash = facts[i].hash;
        entries[i] = entry;
        progress.judged();
    };
    if (!to_judge.empty() && module_code_runs_here()) {
        for (size_t k = 0; k < to_judge.size(); ++k) {
            ModuleVerdict v;
            // Goes through text here as well, so that take handles both ways alike.
            v.out = entry_text(judge_here(modules[to_judge[k]], request.site));
            take(k, v);
        }
    } else if (!to_judge.empty()) {
        auto args_from = [&](size_t first, size_t end) {
            // The order catalogue_module_command reads: the site, then the modules from first up
            // to but not including end.
            Arguments child = {"catalogue-module", request.site};
            for (size_t k = first; k < end; ++k)
                child.push_back(modules[to_judge[k]]);
            return child;
        };
        // If the children cannot be run, the command leaves here with the pages and the state of
        // the last run untouched.
        if (!run_modules_in_children(to_judge.size(), args_from, module_limit_ms,
                                     [&](size_t k) { return modules[to_judge[k]]; }, take,
                                     request.jobs ? request.jobs : processors_here()))
            return exit_usage;
    }
    progress.end();
    // The pages, and what the next run needs to know.
    std::string state;
    int worst = exit_ok;
    size_t gauges = 0;
    for (const CatalogueEntry &e : entries) {
        // A file the walk found but that could not be read is judged again next time.
        if (!e.hash.empty())
            state += entry_text(e);
        // Modules taken over unchanged count with their stored code, so a second run over the same
        // files gives the same exit code. The maximum works because the codes rise with gravity:
        // 0, 1, 2.
        worst = std::max(worst, e.code);
        gauges += e.gauges.size();
    }
    std::set<std::string> pages;
    for (const auto &[name, bytes] : site_pages(request.folders, entries, rule_rows())) {
        if (!write_if_changed(request.site + "/" + name, bytes, why)) {
            write_err(why + "\n");
            return exit_usage;
        }
        pages.insert(name);
    }
    // Comes after all pages are written, when the set of names to keep is complete; a failed write
    // above returns with nothing removed.
    remove_stale(request.site, "modules", ".html", pages);
    remove_stale(request.site, "pictures", ".png", pictures_of(entries));
    // Saved last: a run that stops earlier keeps the old state, and the changed modules are judged
    // again next time.
    if (!write_if_changed(request.site + "/" + state_file, state, why)) {
        write_err(why + "\n");
        return exit_usage;
    }
    // With 212 modules of which 5 were judged, this says 207 unchanged.
    print_out("%s/index.html: %zu %s, %zu %s (%zu judged, %zu unchanged)\n", request.site.c_str(), entries.size(),
              entries.size() == 1 ? "module" : "modules", gauges, gauges == 1 ? "gauge" : "gauges", to_judge.size(),
              entries.size() - to_judge.size());
    return worst;
}

} // namespace gaugebench
