// The entries as text: one record a line, its fields tab-separated.
#include "catalogue_entry.h"

#include <stdio.h>
#include <stdlib.h>

namespace gaugebench {

namespace {

// Turns catalogue entries into lines of text and back, and derives a module's hash and page name.
// On the way out entry_text builds each record with line_of, which escapes the fields; on the way
// in read_entries cuts the text into lines, and fields_of splits and unescapes them. Fields are
// known by position alone, so a change to a record must be made in both entry_text and
// read_entries.
std::string escaped(const std::string &field) {
    std::string out;
    for (char c : field) {
        // Without this case the \t in a path such as C:\temp would read back as a tab.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string &field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to pair with and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The tab is left out while the text is still empty, so the first field must not be empty; the
// callers pass the record's name there. Later empty fields keep their tab and so their position.
std::string line_of(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string &field : fields)
        out += (out.empty() ? "" : "\t") + escaped(field);
    return out + "\n";
}

// Splits before it unescapes, so an escaped tab inside a field does not split it. The result holds
// at least one field, even for an empty line, so read_entries may look at f[0].
std::vector<std::string> fields_of(const std::string &line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(unescaped(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

bool number(const std::string &text, uint64_t &out) {
    // 20 digits is the length of the largest 64-bit number, 18446744073709551615.
    if (text.empty() || text.size() > 20)
        return false;
    char *end = nullptr;
    out = strtoull(text.c_str(), &end, 10);
    return *end == 0;
}

bool small_number(const std::string &text, int &out) {
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t n = 0;
    // The limit fits an int with either sign, so the casts below cannot overflow; a lone "-" fails
    // as empty text.
    if (!number(negative ? text.substr(1) : text, n) || n > 1000000000)
        return false;
    out = negative ? -int(n) : int(n);
    return true;
}

std::string str(uint64_t n) { return std::to_string(n); }

} // namespace

std::string entry_text(const CatalogueEntry &e) {
    std::string out = line_of({"module", e.path, str(e.size), str(e.written), e.hash, std::to_string(e.code),
                               e.verdict, e.reason, str(e.gauge_count)});
    for (const CatalogueFinding &f : e.findings)
        out += line_of({"finding", f.level, f.rule, f.line});
    for (const CatalogueGauge &g : e.gauges) {
        out += line_of({"gauge", std::to_string(g.place), g.name, std::to_string(g.width),
                        std::to_string(g.height), g.has_lamps ? "1" : "0", g.drawn ? "1" : "0"});
        for (const CatalogueArea &a : g.areas)
            out += line_of({"area", std::to_string(a.left), std::to_string(a.top), std::to_string(a.right),
                            std::to_string(a.bottom), a.cursor, a.help, a.event});
        for (const CatalogueElement &x : g.elements)
            out += line_of({"element", x.kind, std::to_string(x.x), std::to_string(x.y), x.variables});
    }
    return out + "end\n";
}

// The pointer entry is the state: null between entries, set from "module" to "end". A record in
// the wrong state or with the wrong number of fields makes the text damaged. On false, entries may
// already hold some entries, the last perhaps half filled.
bool read_entries(const std::string &text, std::vector<CatalogueEntry> &entries) {
    CatalogueEntry *entry = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return false; // cut short
        const std::vector<std::string> f = fields_of(text.substr(start, end - start));
        start = end + 1;
        if (f[0] == "module" && f.size() == 9 && !entry) {
            entries.emplace_back();
            // The pointer stays valid because nothing more is appended to entries until "end"
            // clears it.
            entry = &entries.back();
            uint64_t count = 0;
            entry->path = f[1];
            entry->hash = f[4];
            entry->verdict = f[6];
            entry->reason = f[7];
            if (!number(f[2], entry->size) || !number(f[3], entry->written) ||
                !small_number(f[5], entry->code) || !number(f[8], count))
                return false;
            entry->gauge_count = size_t(count);
        } else if (!entry) {
            return false;
        } else if (f[0] == "finding" && f.size() == 4) {
            entry->findings.push_back({f[1], f[2], f[3]});
        } else if (f[0] == "gauge" && f.size() == 7) {
            CatalogueGauge g;
            g.name = f[2];
            g.has_lamps = f[5] == "1";
            g.drawn = f[6] == "1";
            if (!small_number(f[1], g.place) || !small_number(f[3], g.width) || !small_number(f[4], g.height))
                return false;
            entry->gauges.push_back(g);
        } else if (f[0] == "area" && f.size() == 8 && !entry->gauges.empty()) {
            // An area or element goes to the gauge read last; one before the first gauge falls
            // through to the final else.
            CatalogueArea a;
            a.cursor = f[5];
            a.help = f[6];
            a.event = f[7];
            if (!small_number(f[1], a.left) || !small_number(f[2], a.top) || !small_number(f[3], a.right) ||
                !small_number(f[4], a.bottom))
                return false;
            entry->gauges.back().areas.push_back(a);
        } else if (f[0] == "element" && f.size() == 5 && !entry->gauges.empty()) {
            CatalogueElement x;
            x.kind = f[1];
            x.variables = f[4];
            if (!small_number(f[2], x.x) || !small_number(f[3], x.y))
                return false;
            entry->gauges.back().elements.push_back(x);
        } else if (f[0] == "end" && f.size() == 1) {
            entry = nullptr;
        } else {
            return false;
        }
    }
    return entry == nullptr;
}

std::string content_hash(const std::string &bytes) {
    uint64_t h = 14695981039346656037ull;
    // Unsigned, so that a byte from 0x80 up is not sign-extended into the upper bits of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    snprintf(out, sizeof out, "%016llx", (unsigned long long)h);
    return out;
}

// "/a/My Radio.gau" gives "my-radio-" and eight hex digits. The digits come from the whole path,
// so files of one name in different folders get different pages. A name without ASCII letters or
// digits leaves the digits alone.
std::string page_id(const std::string &path) {
    std::string stem, name = path.substr(path.find_last_of("/\\") + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    for (char c : name) {
        if (stem.size() >= 32)
            break;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            stem += c;
        else if (c >= 'A' && c <= 'Z')
            stem += char(c - 'A' + 'a');
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    if (!stem.empty() && stem.back() != '-')
        stem += '-';
    return stem + content_hash(path).substr(0, 8);
}

} // namespace gaugebench
