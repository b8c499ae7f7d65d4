// Fuzz's pure parts as a library, no module loaded:
//   - the finding signature: two report lines show the same finding when
//     they differ only in a call's number, or (a rule's finding) in what it
//     says past its rule and record, or (a finding of the whole stay) past
//     its rule; other lines stay apart;
//   - the shrinking: the steps a finding needs, in their order, and no
//     other; two presses that cancel taken out together; each value set
//     made as plain as still shows the finding.
#include <math.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "finding_signature.h"
#include "session_shrinking.h"

using gaugebench::SessionStep;

namespace {

// Holds finding_signature to two tables. The pairs only show whether two lines fall together or
// stay apart; the exact texts pin what a signature keeps, so one that still sorts the pairs
// properly but cuts at another place is caught too.
void signature_cases() {
    const struct {
        const char *a, *b;
        // True when both lines must give one signature. A false pair differs in something that
        // must be kept: the callback's address, the element, the severity, the rule or the closing
        // tag. The "4x call" pair is false because "4x" is no ordinal, so nothing may be dropped
        // there.
        bool same;
    } pairs[] = {
        {"m.gau: element 2 (child 2 of the root): the 40th call of its callback at 0x10001000 faulted",
         "m.gau: element 2 (child 2 of the root): the 1st call of its callback at 0x10001000 faulted", true},
        {"m.gau: the 2nd call of gauge_callback and the 33rd call of its routine did not return within 1 s",
         "m.gau: the 112th call of gauge_callback and the 3rd call of its routine did not return within 1 s", true},
        {"m.gau: element 2 (child 2 of the root): the 40th call of its callback at 0x10001000 faulted",
         "m.gau: element 2 (child 2 of the root): the 40th call of its callback at 0x10002000 faulted", false},
        {"m.gau: element 2 (child 2 of the root): the 40th call of its callback at 0x10001000 faulted",
         "m.gau: element 3 (child 3 of the root): the 40th call of its callback at 0x10001000 faulted", false},
        {"m.gau: the 4x call of its callback", "m.gau: the 5x call of its callback", false},
        {"m.gau: warning: text-too-long: element 3 (child 1 of the root): \"123456\" is 6 characters",
         "m.gau: warning: text-too-long: element 3 (child 1 of the root): \"-1\" is 2 characters", true},
        {"m.gau: warning: text-too-long: element 3 (child 1 of the root): \"123456\" is 6 characters",
         "m.gau: warning: text-too-long: element 4 (child 2 of the root): \"123456\" is 6 characters", false},
        {"m.gau: warning: text-too-long: element 3 (child 1 of the root): \"123456\" is 6 characters",
         "m.gau: error: text-too-long: element 3 (child 1 of the root): \"123456\" is 6 characters", false},
        {"m.gau: warning: gdi-objects-grow: 3 GDI objects more each frame, 90 after 30 frames",
         "m.gau: warning: gdi-objects-grow: 5 GDI objects more each frame, 150 after 30 frames", true},
        {"m.gau: warning: gdi-objects-grow: 3 GDI objects more each frame",
         "m.gau: warning: handles-grow: 3 GDI objects more each frame", false},
        {"m.gau: the 4th call of its callback at 0x10001000 faulted: access violation, given 1000 [call-faulted]",
         "m.gau: its callback at 0x10001000 faulted: access violation, given -0.5 [call-faulted]", true},
        {"m.gau: its callback at 0x10001000 faulted: access violation, given 1 [call-faulted]",
         "m.gau: its callback at 0x10001000 lies outside the module's code, given 1 [call-outside-code]", false},
    };
    for (const auto &p : pairs) {
        const std::string a = gaugebench::finding_signature(p.a), b = gaugebench::finding_signature(p.b);
        check((a == b) == p.same, "[%s] and [%s]: signatures [%s] and [%s], expected %s", p.a, p.b, a.c_str(),
              b.c_str(), p.same ? "the same" : "apart");
    }
    // Whole signatures. "the 40th call of its callback faulted" loses its first five words, but
    // "the 40th call" with no "of" after it stays as it is. A ", given ..." value goes, exponent
    // included, while the bracketed tag behind it stays.
    const struct {
        const char *line, *signature;
    } exact[] = {
        {"m.gau: warning: text-too-long: element 3: \"123456\" is 6", "m.gau: warning: text-too-long: element 3"},
        {"m.gau: warning: gdi-objects-grow: 3 GDI objects more each frame",
         "m.gau: warning: gdi-objects-grow"},
        {"m.gau: the 40th call of its callback faulted", "m.gau: its callback faulted"},
        {"m.gau: the 40th call", "m.gau: the 40th call"},
        {"m.gau: its callback faulted, given -1.5e+20 [call-faulted]", "m.gau: its callback faulted [call-faulted]"},
    };
    for (const auto &e : exact) {
        const std::string s = gaugebench::finding_signature(e.line);
        check(s == e.signature, "[%s]: signature [%s], expected [%s]", e.line, s.c_str(), e.signature);
    }
}

// Fills only the kind, variable and value; the other members keep what SessionStep's default
// construction gives them. Expected steps are built by the same helpers, so those members start
// out equal on both sides of same_as.
SessionStep set_step(uint32_t variable, double value) {
    SessionStep s;
    s.kind = SessionStep::set;
    s.variable = variable;
    s.value = value;
    return s;
}

SessionStep click_step(int x, int y) {
    SessionStep s;
    s.kind = SessionStep::click;
    s.x = x;
    s.y = y;
    return s;
}

// Starts from a click at the same place, so the kind has to be overwritten afterwards.
SessionStep hold_step(int x, int y, int frames) {
    SessionStep s = click_step(x, y);
    s.kind = SessionStep::hold;
    s.frames = frames;
    return s;
}

// Twenty steps, each told apart by its variable or place.
std::vector<SessionStep> twenty_steps() {
    std::vector<SessionStep> steps;
    // Every third step, i = 2, 5, 8 and so on up to 17, is a click; the other fourteen set 0x100 +
    // i. A case using this list has to name a variable that is set: 0x10D is i = 13 and present,
    // whereas 0x105 would be i = 5, a click. The values all end in .25, so none is already as
    // plain as the expected 0.
    for (int i = 0; i < 20; ++i)
        steps.push_back(i % 3 == 2 ? click_step(i, i) : set_step(0x100 + i, 7.25 + i));
    return steps;
}

// Ignores the value set, so a finding told by this alone lets any value stand in; that is why such
// cases expect 0.
bool has_set(const std::vector<SessionStep> &steps, uint32_t variable) {
    for (const SessionStep &s : steps)
        if (s.kind == SessionStep::set && s.variable == variable)
            return true;
    return false;
}

// Spells the steps out for a failure message. %.17g gives enough digits to tell any two doubles
// apart, so 0.1 prints as 0.10000000000000001, and the longest step still fits in the 64 bytes.
std::string listed(const std::vector<SessionStep> &steps) {
    std::string out;
    for (const SessionStep &s : steps) {
        char one[64];
        if (s.kind == SessionStep::set)
            snprintf(one, sizeof one, "set 0x%X %.17g; ", unsigned(s.variable), s.value);
        else if (s.kind == SessionStep::hold)
            snprintf(one, sizeof one, "hold %d %d %d; ", s.x, s.y, s.frames);
        else
            snprintf(one, sizeof one, "click %d %d; ", s.x, s.y);
        out += one;
    }
    return out;
}

// Each case hands shrink_session a starting list and a test of whether the finding shows, then
// compares the result step by step with the one expected list. A different reduction fails even if
// it is just as short, so a change in the values the shrinking tries, or in their order, may need
// new expectations here.
void shrinking_cases() {
    using Shows = std::function<bool(const std::vector<SessionStep> &)>;
    const std::vector<SessionStep> twenty = twenty_steps();
    // Gives NaN when the variable is not set. Comparing NaN by >=, <, > or == is false, so a list
    // that lost the step does not show the finding in the cases below. The double(NAN) is needed
    // because NAN is a float and both returns of the lambda must have one type.
    const auto first_set_of = [](const std::vector<SessionStep> &steps, uint32_t variable) {
        for (const SessionStep &s : steps)
            if (s.kind == SessionStep::set && s.variable == variable)
                return s.value;
        return double(NAN);
    };
    // Clicks toggle a lamp; the finding shows with 0x105 set and the lamp as it began.
    const auto clicks_of = [](const std::vector<SessionStep> &steps) {
        // Counts clicks only, not holds. For the toggled list the count is 2 and the finding
        // shows; with one click gone it is 1 and does not; with both gone it is 0 and shows again.
        // Taking out single steps would therefore never get past the clicks.
        int n = 0;
        for (const SessionStep &s : steps)
            n += s.kind == SessionStep::click;
        return n;
    };
    // Each click alone is needed (without it the lamp is off); the two go together.
    const std::vector<SessionStep> toggled = {click_step(1, 1), set_step(0x105, 3), click_step(2, 2)};
    const struct Case {
        const char *what;
        std::vector<SessionStep> steps;
        Shows shows;
        std::vector<SessionStep> left;
    } cases[] = {
        {"one step needed, the values of the others aside", twenty,
         [](const std::vector<SessionStep> &s) { return has_set(s, 0x10D); }, {set_step(0x10D, 0)}},
        {"two steps far apart, in their order", twenty,
         [](const std::vector<SessionStep> &s) { return has_set(s, 0x103) && has_set(s, 0x112); },
         {set_step(0x103, 0), set_step(0x112, 0)}},
        {"the finding needs 0x104 set after 0x101", twenty,
         [](const std::vector<SessionStep> &s) {
             // Stays true once 0x101 has been set, so a set of 0x104 counts only if it comes
             // later. A list holding both in the other order does not show the finding.
             bool seen_first = false;
             for (const SessionStep &x : s) {
                 seen_first = seen_first || (x.kind == SessionStep::set && x.variable == 0x101);
                 if (seen_first && x.kind == SessionStep::set && x.variable == 0x104)
                     return true;
             }
             return false;
         },
         {set_step(0x101, 0), set_step(0x104, 0)}},
        {"two presses that cancel go together", toggled,
         [&](const std::vector<SessionStep> &s) { return has_set(s, 0x105) && clicks_of(s) % 2 == 0; },
         {set_step(0x105, 0)}},
        {"a value of 45 or more: 45", {set_step(0x10, 45.734), set_step(0x11, 2)},
         [&](const std::vector<SessionStep> &s) { return first_set_of(s, 0x10) >= 45; }, {set_step(0x10, 45)}},
        {"a value below 0: -1", {set_step(0x10, -0.0625)},
         [&](const std::vector<SessionStep> &s) { return first_set_of(s, 0x10) < 0; }, {set_step(0x10, -1)}},
        {"a value of 1: 1", {set_step(0x10, 1.5e300), set_step(0x11, 1)},
         [&](const std::vector<SessionStep> &s) { return first_set_of(s, 0x11) == 1; }, {set_step(0x11, 1)}},
        {"a value over 1000, a whole one", {set_step(0x10, 1234.5)},
         [&](const std::vector<SessionStep> &s) { return first_set_of(s, 0x10) > 1000; }, {set_step(0x10, 1234)}},
        {"a value of 2000 or more: its leading digit", {set_step(0x10, 2718.75)},
         [&](const std::vector<SessionStep> &s) {
             // Only whole numbers from 2000 to 2717 show it. Cutting 2718.75 to 2718 is refused by
             // the last condition, which leaves 2000, the leading digit with zeros. In the case
             // above, 1234.5 cannot become 1000, since it must exceed 1000, and so ends at 1234.
             const double v = first_set_of(s, 0x10);
             return v >= 2000 && v == trunc(v) && v < 2718;
         },
         {set_step(0x10, 2000)}},
        {"an infinite value made 0", {set_step(0x10, INFINITY)},
         [&](const std::vector<SessionStep> &s) { return has_set(s, 0x10); }, {set_step(0x10, 0)}},
        {"a hold a click does the same as: a click", {set_step(0x10, 2), hold_step(3, 4, 6)},
         [&](const std::vector<SessionStep> &s) { return !s.empty() && s.back().x == 3 && s.back().y == 4; },
         {click_step(3, 4)}},
        {"a hold of 40 frames that needs 10: 16", {hold_step(3, 4, 40)},
         [&](const std::vector<SessionStep> &s) {
             // The empty list has to be ruled out before back(), which is undefined on an empty
             // vector. Asking for a hold bars the change to a click. A hold of 10 frames would
             // also show the finding, yet 16 is expected: the case pins the length the shrinking
             // settles on, not the least possible.
             return !s.empty() && s.back().kind == SessionStep::hold && s.back().frames >= 10;
         },
         {hold_step(3, 4, 16)}},
        {"a hold that needs all its frames", {hold_step(3, 4, 7)},
         [&](const std::vector<SessionStep> &s) { return !s.empty() && s.back().frames == 7; }, {hold_step(3, 4, 7)}},
        {"a value only itself shows", {set_step(0x10, 0.1)},
         [&](const std::vector<SessionStep> &s) { return first_set_of(s, 0x10) == 0.1; }, {set_step(0x10, 0.1)}},
    };
    for (const Case &c : cases) {
        const std::vector<SessionStep> left = gaugebench::shrink_session(c.steps, c.shows);
        // The sizes are compared first, and the loop stops as soon as alike is false, so neither
        // list is indexed past its end.
        bool alike = left.size() == c.left.size();
        for (size_t i = 0; alike && i < left.size(); ++i)
            alike = left[i].same_as(c.left[i]);
        check(alike, "%s: left [%s], expected [%s]", c.what, listed(left).c_str(), listed(c.left).c_str());
        // Asked apart from the expected list: when both checks fail, the shrinking lost the
        // finding; when only the one above fails, it found another reduction that still shows it.
        check(c.shows(left), "%s: what is left no longer shows the finding", c.what);
    }
}

} // namespace

int main() {
    signature_cases();
    shrinking_cases();
    return check_summary("fuzz_shrinking_test");
}
