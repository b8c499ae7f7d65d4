// Every readout formatter: the text for each value, the value it returns bit
// for bit, under every x87 rounding mode and precision a host may leave in
// force, with that control word in force again afterwards; and it writes only
// its own readout's buffer, and nothing past the text's terminating zero.
#include <string.h>

#include <string>

#include "check.h"
#include "module_under_test.h"
#include "test_probe.h"
#include "x87.h"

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
    return check_summary("formatters");
}
