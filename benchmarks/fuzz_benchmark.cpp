// What `gaugebench fuzz` achieves, against a floor timed side by side in the
// same rounds. A step is one click or set and one frame with its callbacks,
// no picture.
//   - The floor: this program loads the module through the bench itself and
//     plays steps as bare as a host can: a click (hit test) and one frame
//     (update, generate, draw, every lamp and readout callback through the
//     bench's guarded path), with no simulation, no rules and no child.
//   - fuzz: `gaugebench.exe fuzz MODULE --seed R --seconds T --json`, its
//     steps a second as it reports them.
// Each round runs both; the figures are the medians, with fuzz's ratio to
// the floor. Then the planted fault: `fuzz` of the sequence test module with
// seeds 1 to 5, how long the finding and its shrinking take and how many
// steps the script keeps, each seed in three rounds of one `check` of the
// same module and then its fuzz, timed side by side: fuzz's time told in
// checks (the medians' ratio). It prints whether each goal is met: at least
// 5,000 steps a second, the fault found and shrunk to at most 5 steps within
// 30 s, and found and shrunk within 10 checks' time on every seed (run it
// held to two processors, `taskset -c 0,1`, for the figure that counts).
// Usage: fuzz_benchmark <gaugebench.exe> <module> <sequence module> <sequence table> [rounds] [seconds]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gauge_bench.h"

namespace {

double seconds_now() {
    static const double ticks_per_second = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / ticks_per_second;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The bare steps of one second: steps a second.
double floor_steps_per_second(bench::GaugeHost &host, double seconds) {
    const SIZE size = host.gauge_size();
    unsigned long long state = 88172645463325252ull;
    long long steps = 0;
    const double start = seconds_now();
    while (seconds_now() - start < seconds) {
        for (int i = 0; i < 256; ++i, ++steps) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            host.hit_test(int(state % unsigned(size.cx)), int((state >> 20) % unsigned(size.cy)));
            if (!(host.update() && host.generate(0) && host.draw())) {
                fprintf(stderr, "%s\n", host.error().c_str());
                exit(1);
            }
            const double value = double(state % 1000);
            for (const bench::Lamp &lamp : host.lamps())
                host.lamp_index(lamp.record, value);
            for (const bench::Readout &readout : host.readouts())
                host.format(readout.record, value);
        }
    }
    return double(steps) / (seconds_now() - start);
}

// Runs the command line, its standard output collected; false if it did not start.
bool run_collecting(const std::string &line, std::string &out, DWORD &exit_code) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read_end, write_end;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0))
        return false;
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = write_end;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process;
    std::string command = line;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        CloseHandle(read_end);
        CloseHandle(write_end);
        return false;
    }
    CloseHandle(write_end);
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(read_end, chunk, sizeof chunk, &got, nullptr) && got)
        out.append(chunk, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(read_end);
    return true;
}

// A number member of the summary: "\"steps_per_second\": 31479".
double member(const std::string &json, const char *name) {
    const std::string key = std::string("\"") + name + "\": ";
    const size_t at = json.find(key);
    return at == std::string::npos ? -1 : atof(json.c_str() + at + key.size());
}

std::string quoted(const std::string &s) { return "\"" + s + "\""; }

} // namespace

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: fuzz_benchmark <gaugebench.exe> <module> <sequence module> <sequence table> "
                        "[rounds] [seconds]\n");
        return 2;
    }
    const std::string tool = argv[1], module = argv[2], sequence = argv[3], table = argv[4];
    const int rounds = argc > 5 ? atoi(argv[5]) : 5;
    const int seconds = argc > 6 ? atoi(argv[6]) : 3;

    bench::GaugeHost host;
    if (!host.load(module.c_str())) {
        fprintf(stderr, "%s: %s\n", module.c_str(), host.error().c_str());
        return 1;
    }
    host.connect();
    if (!(host.module_init() && host.install(0) && host.initialize())) {
        fprintf(stderr, "%s: %s\n", module.c_str(), host.error().c_str());
        return 1;
    }

    std::vector<double> floor_rates, fuzz_rates;
    for (int round = 1; round <= rounds; ++round) {
        floor_rates.push_back(floor_steps_per_second(host, seconds));
        std::string out;
        DWORD code = 0;
        const std::string line = quoted(tool) + " fuzz " + quoted(module) + " --seed " + std::to_string(round) +
                                 " --seconds " + std::to_string(seconds) + " --json";
        if (!run_collecting(line, out, code) || code != 0) {
            fprintf(stderr, "fuzz round %d: exit code %lu: %s\n", round, code, out.c_str());
            return 1;
        }
        fuzz_rates.push_back(member(out, "steps_per_second"));
        printf("round %d: floor %.0f steps/s, fuzz %.0f steps/s\n", round, floor_rates.back(), fuzz_rates.back());
    }
    if (!(host.kill() && host.module_deinit()))
        fprintf(stderr, "%s: %s\n", module.c_str(), host.error().c_str());
    const double floor_rate = median(floor_rates), fuzz_rate = median(fuzz_rates);
    printf("steps a second (median of %d rounds of %d s): floor %.0f, fuzz %.0f, fuzz / floor %.2f\n", rounds,
           seconds, floor_rate, fuzz_rate, fuzz_rate / floor_rate);
    printf("goal: fuzz at least 5000 steps a second: %s\n", fuzz_rate >= 5000 ? "met" : "NOT met");

    // The planted fault, each seed in rounds: one check of the sequence
    // module, then its fuzz, timed side by side, so that the shrinking's
    // cost is told in checks of the same module on the same machine.
    const int planted_rounds = 3;
    bool planted_met = true;
    double worst_checks = 0;
    std::vector<double> all_checks;
    for (int seed = 1; seed <= 5; ++seed) {
        std::vector<double> fuzz_times, check_times;
        int steps = 0, kept = 0, runs = 0;
        for (int round = 0; round < planted_rounds; ++round) {
            std::string out;
            DWORD code = 0;
            double start = seconds_now();
            if (!run_collecting(quoted(tool) + " check " + quoted(sequence), out, code) || code != 0) {
                fprintf(stderr, "check of the sequence module: exit code %lu: %s\n", code, out.c_str());
                return 1;
            }
            check_times.push_back(seconds_now() - start);
            out.clear();
            const std::string line = quoted(tool) + " fuzz " + quoted(sequence) + " --seed " + std::to_string(seed) +
                                     " --simulation " + quoted(table) + " --json -o " + quoted(".");
            start = seconds_now();
            if (!run_collecting(line, out, code) || code != 1) {
                fprintf(stderr, "planted fault, seed %d: exit code %lu: %s\n", seed, code, out.c_str());
                return 1;
            }
            fuzz_times.push_back(seconds_now() - start);
            steps = int(member(out, "steps"));  // the explore run's steps come first
            const size_t found = out.find("\"findings\"");
            kept = found == std::string::npos ? -1 : int(member(out.substr(found), "steps"));
            runs = int(member(out, "candidate_runs"));
        }
        const double taken = median(fuzz_times), check = median(check_times), checks = taken / check;
        all_checks.push_back(checks);
        worst_checks = std::max(worst_checks, checks);
        printf("planted fault, seed %d: found after %d steps, shrunk to %d steps in %d runs, %.2f s; "
               "check %.2f s; fuzz / check %.1f\n",
               seed, steps, kept, runs, taken, check, checks);
        planted_met = planted_met && kept >= 1 && kept <= 5 && taken <= 30;
    }
    printf("goal: the planted fault found and shrunk to at most 5 steps within 30 s: %s\n",
           planted_met ? "met" : "NOT met");
    printf("goal: the 3-step finding found and shrunk within 10 checks' time on every seed (median of %d "
           "rounds each): %s (median %.1f, worst %.1f)\n",
           planted_rounds, worst_checks <= 10 ? "met" : "NOT met", median(all_checks), worst_checks);
    return 0;
}
