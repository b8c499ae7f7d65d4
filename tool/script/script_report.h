// A played script as CI systems read it: one JSON document, or a JUnit
// report (a test suite for the script, a test case for each expect line).
#pragma once

#include <string>

#include "script_runner.h"

namespace gaugebench {

// {"script", "module", "lines": [{"line", "command", "verdict", "expected",
// "seen"}], "passed", "failed"}, one line for each expect, in script order.
std::string script_json(const std::string &script, const std::string &module,
                        const ScriptOutcome &outcome);

// <testsuites><testsuite name=SCRIPT tests failures><testcase name="LINE: COMMAND"
// classname=MODULE>, a failed one holding <failure message="SCRIPT:LINE: expected
// ..., saw ...">.
std::string script_junit(const std::string &script, const std::string &module,
                         const ScriptOutcome &outcome);

} // namespace gaugebench
