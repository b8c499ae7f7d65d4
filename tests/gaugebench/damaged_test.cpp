// "gaugebench check" over a few hundred randomly damaged copies of both
// modules (flipped bits and stray pointers in the records, stray bytes in
// their texts, damaged headers and pictures, truncated files; fixed seed):
// every copy that is still a Windows module (an MZ header that leads to a PE
// signature) gets exactly one verdict (its warnings beside it), "PATH: ok" or one line naming what is
// wrong, with exit code 0 or 1; every other copy is named on standard error
// as no Windows module, with exit code 2; the report stays printable text,
// and no call of the program outlasts its limit.
// Usage: damaged_test <gaugebench.exe> <work dir> <module path>...
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "check.h"
#include "tool_run.h"

namespace {

constexpr int copies_per_module = 150;
constexpr size_t batch = 50;
constexpr size_t batches_at_once = 3;
constexpr double batch_limit_s = 300;

struct Section {
    uint32_t file_offset = 0, size = 0;
};

using Bytes = std::vector<uint8_t>;

// What a report may hold: printable ASCII and line ends.
constexpr char printable_text[] =
    "\t\r\n !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

uint32_t word_at(const Bytes &b, size_t at) {
    uint32_t w = 0;
    if (at + 4 <= b.size())
        memcpy(&w, &b[at], 4);
    return w;
}

// Whether the file still starts as every Windows module does: an MZ header
// whose e_lfanew leads to "PE\0\0".
bool windows_module(const Bytes &b) {
    if (b.size() < 64 || b[0] != 'M' || b[1] != 'Z')
        return false;
    const int32_t pe = int32_t(word_at(b, 0x3C));
    return pe > 0 && size_t(pe) + 4 <= b.size() && word_at(b, size_t(pe)) == 0x00004550;
}

// A section's bytes in the file, found by name in the section table.
Section section(const Bytes &file, const char *name) {
    const uint32_t nt = word_at(file, 0x3C);
    const uint16_t count = uint16_t(word_at(file, nt + 6));
    const uint16_t optional = uint16_t(word_at(file, nt + 20));
    for (uint32_t i = 0, at = nt + 24 + optional; i < count; ++i, at += 40)
        if (at + 40 <= file.size() && strncmp(reinterpret_cast<const char *>(&file[at]), name, 8) == 0)
            return {word_at(file, at + 20), word_at(file, at + 16)};
    return {};
}

// One damaged copy; `kind` picks the damage.
Bytes damaged(const Bytes &file, int kind, std::mt19937 &random) {
    Bytes copy = file;
    const uint32_t image_base = word_at(file, word_at(file, 0x3C) + 52);
    auto pick = [&](uint32_t low, uint32_t count) {
        return low + (count ? uint32_t(random() % count) : 0);
    };
    const Section data = section(file, ".data"), resources = section(file, ".rsrc");
    switch (kind) {
    case 0: // flipped bits in the records
        for (int n = 1 + random() % 4; n > 0; --n)
            copy[pick(data.file_offset, data.size)] ^= uint8_t(1u << (random() % 8));
        break;
    case 1: { // a stray pointer in the records: null, all ones, or anywhere in or near the image
        const uint32_t at = pick(data.file_offset, data.size) & ~3u;
        const uint32_t choices[] = {0, 0xFFFFFFFFu, image_base + pick(0, 0x10000),
                                    uint32_t(random()), image_base + pick(0, data.size) * 4};
        const uint32_t value = choices[random() % 5];
        if (at + 4 <= copy.size())
            memcpy(&copy[at], &value, 4);
        break;
    }
    case 2: // truncated
        copy.resize(pick(0, uint32_t(file.size())));
        break;
    case 3: // damaged headers
        for (int n = 1 + random() % 3; n > 0; --n)
            copy[pick(0, 1024)] = uint8_t(random());
        break;
    case 4: { // stray bytes (controls, bytes above 0x7E) in a text of the records
        std::vector<uint32_t> texts; // starts of runs of at least 8 letters
        for (uint32_t at = data.file_offset, run = 0; at < data.file_offset + data.size && at < copy.size(); ++at) {
            run = copy[at] >= 0x20 && copy[at] < 0x7F ? run + 1 : 0;
            if (run == 8)
                texts.push_back(at - 7);
        }
        if (texts.empty())
            break;
        const uint32_t text = texts[random() % texts.size()];
        for (int n = 1 + random() % 3; n > 0; --n)
            copy[text + random() % 8] = uint8_t(random() % 2 ? 0x80 + random() % 0x80 : 1 + random() % 0x1F);
        break;
    }
    default: // damaged pictures and resource directory
        for (int n = 1 + random() % 4; n > 0; --n)
            copy[pick(resources.file_offset, resources.size)] ^= uint8_t(1u << (random() % 8));
        break;
    }
    return copy;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: damaged_test <gaugebench.exe> <work dir> <module path>...\n");
        return 2;
    }
    const std::string tool = argv[1], dir = argv[2];
    CreateDirectoryA(dir.c_str(), nullptr);
    std::mt19937 random(20260221);
    std::vector<std::string> paths;
    std::vector<bool> modules;  // of paths: still a Windows module
    for (int m = 3; m < argc; ++m) {
        std::ifstream in(argv[m], std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!check(section(file, ".data").size > 0, "%s: no records section found", argv[m]))
            continue;
        for (int n = 0; n < copies_per_module; ++n) {
            const int kind = n % 6;
            const Bytes copy = damaged(file, kind, random);
            char name[64];
            snprintf(name, sizeof name, "/damaged_%d_%03d_%d.gau", m - 2, n, kind);
            std::ofstream out(dir + name, std::ios::binary);
            out.write(reinterpret_cast<const char *>(copy.data()), std::streamsize(copy.size()));
            paths.push_back(dir + name);
            modules.push_back(windows_module(copy));
        }
    }

    // The batches run side by side.
    std::vector<std::vector<std::string>> batches;
    std::vector<std::string> batch_errors;  // what standard error must say, in order
    for (size_t first = 0; first < paths.size(); first += batch) {
        std::vector<std::string> args = {"check"};
        std::string no_modules;
        for (size_t i = first; i < paths.size() && i < first + batch; ++i) {
            args.push_back(paths[i]);
            if (!modules[i])
                no_modules += paths[i] + ": not a Windows module (no MZ and PE header) [not-a-module]\n";
        }
        batches.push_back(args);
        batch_errors.push_back(no_modules);
    }
    const std::vector<ToolResult> results = run_tools_together(tool, batches, batches_at_once);

    int broken = 0;
    for (size_t b = 0; b < batches.size(); ++b) {
        const std::vector<std::string> &args = batches[b];
        const std::string &no_modules = batch_errors[b];
        const size_t first = b * batch;
        const ToolResult &r = results[b];
        check((no_modules.empty() ? r.exit_code <= 1 : r.exit_code == 2) && r.err == no_modules,
              "copies %u on: exit code %lu, stderr: %s", unsigned(first), r.exit_code, r.err.c_str());
        check(r.seconds < batch_limit_s, "copies %u on: %.0f s", unsigned(first), r.seconds);
        // Whatever the records hold, the report is plain printable text.
        const size_t stray = r.out.find_first_not_of(printable_text);
        const size_t from = stray == std::string::npos || stray < 60 ? 0 : stray - 60;
        check(stray == std::string::npos, "copies %u on: byte 0x%02X in the report, after \"%s\"",
              unsigned(first), stray == std::string::npos ? 0u : unsigned(uint8_t(r.out[stray])),
              r.out.substr(from, stray == std::string::npos ? 0 : stray - from).c_str());
        const std::vector<std::string> lines = lines_of(r.out);
        for (size_t i = 1; i < args.size(); ++i) {
            int verdicts = 0;
            bool ok = false;
            for (const std::string &line : lines)
                if (line.rfind(args[i] + ": ", 0) == 0 && line.rfind(args[i] + ": warning: ", 0) != 0) {
                    ++verdicts;
                    ok = line == args[i] + ": ok";
                }
            const bool module = modules[first + i - 1];
            check(verdicts == (module ? 1 : 0), "%s: %d verdict lines", args[i].c_str(), verdicts);
            broken += !ok;
        }
    }
    printf("damaged_test: %zu copies, %d found broken\n", paths.size(), broken);
    return check_summary("damaged_test");
}
