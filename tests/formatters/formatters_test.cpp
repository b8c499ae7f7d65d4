// Every readout formatter: the text for each value, the value it returns bit
// for bit, under every x87 rounding mode and precision a host may leave in
// force, with that control word in force again afterwards; and it writes only
// its own readout's buffer, and nothing past the text's terminating zero.
#include <string.h>

#include <math.h>

#include <string>
#include <vector>

#include "check.h"
#include "module_under_test.h"
#include "test_probe.h"
#include "x87.h"
#include "x87_reference.h"

namespace {

using bench::GaugeHost;

std::string expected_text(const FormatCase &c) {
    if (c.text)
        return c.text;
    char buffer[32];
    wsprintfA(buffer, c.format, c.number);
    return buffer;
}

bool same_bits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

StringElement *readout_of(const GaugeHost &host, const FormatCase &c) {
    return reinterpret_cast<StringElement *>(host.children()[c.readout - 1]);
}

void check_texts_and_results(GaugeHost &host, const ModuleExpectation &expected) {
    for (const X87Mode &mode : x87_modes) {
        for (const FormatCase &c : expected.formats) {
            StringElement *readout = readout_of(host, c);
            const char *name = expected.elements[c.readout].name;
            const std::string text = expected_text(c);
            memset(host.text_buffer(readout), 0x55, GaugeHost::text_buffer_size);

            const uint16_t caller = read_x87_control();
            write_x87_control(mode.control);
            const double returned = host.format(readout, c.value);
            const uint16_t after = read_x87_control();
            write_x87_control(caller);

            const char *seen = host.text_buffer(readout);
            check(strcmp(seen, text.c_str()) == 0, "%s, %s, %.17g: text \"%s\", expected \"%s\"", name,
                  mode.name, c.value, seen, text.c_str());
            check(same_bits(returned, c.returned), "%s, %s, %.17g: returned %.17g, expected %.17g", name,
                  mode.name, c.value, returned, c.returned);
            check(after == mode.control, "%s, %s, %.17g: control word 0x%04x afterwards", name,
                  mode.name, c.value, after);
        }
    }
}

// The text must end exactly at a no-access page: one byte more and the
// formatter faults.
void check_writes_end_at_the_zero(GaugeHost &host, const ModuleExpectation &expected) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    char *pages = static_cast<char *>(
        VirtualAlloc(nullptr, 2 * info.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old);
    char *page_end = pages + info.dwPageSize;

    for (const FormatCase &c : expected.formats) {
        StringElement *readout = readout_of(host, c);
        const std::string text = expected_text(c);
        char *buffer = page_end - (text.size() + 1);
        memset(pages, 0x55, info.dwPageSize);
        bench::testing::Probe::use_text_buffer(host, readout, buffer);
        host.format(readout, c.value);
        check(memcmp(buffer, text.c_str(), text.size() + 1) == 0, "%s, %.17g: text against the page end",
              expected.elements[c.readout].name, c.value);
        bool untouched = true;
        for (char *p = pages; p < buffer; ++p)
            untouched = untouched && *p == 0x55;
        check(untouched, "%s, %.17g: nothing written before the buffer", expected.elements[c.readout].name,
              c.value);
        bench::testing::Probe::use_text_buffer(host, readout, nullptr);
    }
    VirtualFree(pages, 0, MEM_RELEASE);
}

// A call of one formatter leaves every other readout's text as it was.
void check_own_buffer_only(GaugeHost &host, const ModuleExpectation &expected) {
    const auto &children = host.children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->kind != element_string)
            continue;
        for (size_t j = 0; j < children.size(); ++j)
            if (children[j]->kind == element_string) {
                StringElement *other = reinterpret_cast<StringElement *>(children[j]);
                other->text = host.text_buffer(other);
                memset(other->text, 'x', GaugeHost::text_buffer_size);
            }
        StringElement *readout = reinterpret_cast<StringElement *>(children[i]);
        readout->callback(1.0);
        for (size_t j = 0; j < children.size(); ++j) {
            if (j == i || children[j]->kind != element_string)
                continue;
            const char *text = host.text_buffer(reinterpret_cast<StringElement *>(children[j]));
            bool untouched = true;
            for (size_t k = 0; k < GaugeHost::text_buffer_size; ++k)
                untouched = untouched && text[k] == 'x';
            check(untouched, "%s's formatter leaves %s's text alone", expected.elements[i + 1].name,
                  expected.elements[j + 1].name);
        }
    }
}

// The values of the sweep: around every power of two from 2^-3 to 2^66, of
// either sign, the power itself, its neighbours one step of the last bit
// away, the halves beside it and a few fractions between; then bit patterns
// from a fixed pseudo-random sequence, which reach every exponent,
// subnormals, the infinities and not-a-number; each also divided by 100 for
// the Mach readout's product; and every whole hundredth from 0.01 to 9.99
// with its lower neighbour, whose products lie just below a whole number or
// round up onto it.
std::vector<double> sweep_values() {
    std::vector<double> values;
    for (int n = 1; n < 1000; ++n)
        values.insert(values.end(), {n / 100.0, nextafter(n / 100.0, 0.0)});
    for (int e = -3; e <= 66; ++e)
        for (double sign : {1.0, -1.0}) {
            const double power = sign * ldexp(1.0, e);
            for (double v : {power, nextafter(power, 0.0), nextafter(power, 2 * power), power - 0.5,
                             power + 0.5, power * 1.25, power * 1.5, power * 1.75})
                values.insert(values.end(), {v, v / 100});
        }
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 2000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double v;
        memcpy(&v, &state, sizeof v);
        values.insert(values.end(), {v, v / 100});
    }
    return values;
}

// Every formatter against the x87 unit's own truncation, under the control
// word the host left and under one that rounds up at 24 bits.
void check_sweep(GaugeHost &host, const ModuleExpectation &expected) {
    const std::vector<double> values = sweep_values();
    for (const ReadoutRule &rule : expected.rules) {
        StringElement *readout = reinterpret_cast<StringElement *>(host.children()[rule.readout - 1]);
        const char *name = expected.elements[rule.readout].name;
        for (uint16_t mode : {read_x87_control(), uint16_t{0x087F}}) {
            int wrong = 0;
            for (double value : values) {
                const double shown = rule.hundredths ? x87_times_100(value)
                                     : value > rule.limit ? rule.limit
                                                          : value;
                const int64_t n = x87_truncate(shown);
                char text[32];
                if (rule.signed_low_32)
                    wsprintfA(text, rule.format, static_cast<int32_t>(n));
                else
                    wsprintfA(text, rule.format, static_cast<int32_t>(static_cast<uint16_t>(n)));
                const uint16_t caller = read_x87_control();
                write_x87_control(mode);
                const double returned = host.format(readout, value);
                write_x87_control(caller);
                const char *seen = host.text_buffer(readout);
                const bool same = strcmp(seen, text) == 0 && same_bits(returned, shown);
                if (!same && ++wrong <= 5)
                    check(false, "%s, control word 0x%04x, %.17g: text \"%s\" and result %.17g, the x87 "
                          "unit gives \"%s\" and %.17g", name, mode, value, seen, returned, text, shown);
            }
            check(wrong == 0, "%s, control word 0x%04x: %d of %u sweep values differ from the x87 unit",
                  name, mode, wrong, static_cast<unsigned>(values.size()));
        }
    }
}

// With no buffer from the host, a formatter writes nothing and still returns.
void check_null_text(GaugeHost &host, const ModuleExpectation &expected) {
    for (const FormatCase &c : expected.formats) {
        StringElement *readout = readout_of(host, c);
        readout->text = nullptr;
        const double returned = readout->callback(c.value);
        check(same_bits(returned, c.returned), "%s, %.17g, no buffer: returned %.17g",
              expected.elements[c.readout].name, c.value, returned);
    }
}

} // namespace

int main(int argc, char **argv) {
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    check_texts_and_results(test.host, *test.expected);
    check_writes_end_at_the_zero(test.host, *test.expected);
    check_own_buffer_only(test.host, *test.expected);
    check_null_text(test.host, *test.expected);
    check_sweep(test.host, *test.expected);
    return check_summary("formatters");
}
