#include "check_second_life.h"

#include "call_guard.h"
#include "element_kinds.h"
#include "module_session.h"

namespace gaugebench {

namespace {

constexpr char life_words[] = "second life: ";

// What the module's install asks of the host: its elements installed, its
// mouse-area list named. Sees the service calls of the second install only.
class InstallWatch final : public bench::HostWatcher {
public:
    explicit InstallWatch(const bench::GaugeHost &host) : host_(host) {}
    void service_called(bench::GaugeHost &, const bench::ServiceCall &call) override {
        if (call.entry == 25 && call.args[0] == word(host_.root()))
            elements_installed = true;
        if (call.entry == 32 && !host_.mouse_areas().empty() &&
            call.args[0] == word(host_.mouse_areas().front()))
            areas_named = true;
    }
    char *text_buffer_for(const StringElement *) override { return nullptr; }
    void module_unloaded(bench::GaugeHost &) override {}

    bool elements_installed = false;
    bool areas_named = false;

private:
    static uint32_t word(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
    const bench::GaugeHost &host_;
};

// The GDI objects the process holds. Wine answers GetGuiResources with 0;
// there the handle table is counted: a handle with zero high bits names
// table entry n whatever its generation, and GetObjectType is 0 for a free
// entry. The table fills from its start, freed entries first: the count
// stops 4096 free entries past the last one in use, which keeps it to a
// fraction of a millisecond in a process that holds few.
unsigned long gdi_objects() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0)
        return counted;
    unsigned long live = 0;
    uintptr_t last_used = 0;
    for (uintptr_t entry = 1; entry < 0x10000 && entry - last_used <= 4096; ++entry)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(entry)) != 0) {
            ++live;
            last_used = entry;
        }
    return live;
}

bench::Finding differs(const std::string &what) {
    return {bench::find_rule("second-life-differs"), life_words + what};
}

// A kind's check words, without what joins them to the record's name.
std::string answer_words(const RecordDescription &answer) {
    std::string words;
    for (const std::string &line : text_lines(answer))
        words += line;
    while (!words.empty() && (words[0] == ':' || words[0] == ' '))
        words.erase(0, 1);
    return words;
}

} // namespace

std::optional<bench::Finding> live_second_time(bench::GaugeHost &host,
                                               const std::vector<RecordDescription> &first) {
    name_calls_of_life(life_words);
    const unsigned long objects_before = gdi_objects();
    InstallWatch watch(host);
    host.watch(&watch);
    or_end_run(host, host.install(0));
    host.watch(nullptr);
    or_end_run(host, host.initialize());
    or_end_run(host, host.update());
    or_end_run(host, host.generate(0));
    or_end_run(host, host.draw());
    std::vector<RecordDescription> answers(host.elements().size());
    for (size_t e = 0; e < host.elements().size(); ++e)
        if (const KindRow *kind = element_kind(host.elements()[e].header->kind))
            kind->check(host, e, answers[e]);
    or_end_run(host, host.kill());
    const unsigned long objects_after = gdi_objects();
    name_calls_of_life("");
    const std::string install = "GaugeHeader.install";
    if (!watch.elements_installed)
        return differs(install + " did not install the gauge's elements (no install_elements call for the root): "
                       "the gauge shows nothing");
    if (!watch.areas_named)
        return differs(install + " did not name the gauge's mouse-area list again (no install_mouse_areas call): "
                       "no click reaches the gauge");
    // Whatever the first life made once and keeps, a second life that
    // leaves more behind leaves it at every reopening of the panel.
    if (objects_after > objects_before) {
        const unsigned long more = objects_after - objects_before;
        return differs("the gauge holds " + std::to_string(more) + (more == 1 ? " GDI object" : " GDI objects") +
                       " more after its kill than before its install: each reopening of the panel leaves as many");
    }
    for (size_t e = 0; e < answers.size() && e < first.size(); ++e)
        if (json_object(answers[e]) != json_object(first[e]))
            return differs(host.element_name(e) + ": " + answer_words(answers[e]) + "; its first life gave " +
                           answer_words(first[e]));
    return std::nullopt;
}

} // namespace gaugebench
