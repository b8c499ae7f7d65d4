// Clicks over the panel: which group each click finds and which event it sends.
#include "check.h"
#include "module_under_test.h"

int main(int argc, char **argv) {
    ModuleUnderTest test;
    load_module_under_test(test, argc, argv);
    for (const ClickCase &c : test.expected->clicks) {
        const bench::Hit hit = test.host.hit_test(c.x, c.y);
        // Event 0 is expected where a click finds a group but none of its event areas.
        check(hit.group == c.group && hit.event_id == c.event_id,
              "click at %d, %d (%s): group %d, event 0x%x; expected group %d, event 0x%x", c.x, c.y,
              c.what, hit.group, hit.event_id, c.group, c.event_id);
        // Group -1 must not be used as an index; from 0 up, the group is the position of its own
        // entry in areas.
        if (hit.group >= 0)
            check(hit.help_id == test.expected->areas[hit.group].help_id,
                  "click at %d, %d (%s): help id 0x%x", c.x, c.y, c.what, hit.help_id);
    }
    return check_summary("clicks");
}
