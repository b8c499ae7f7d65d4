// The painter's pictures against the artwork expectation, which is written
// from the panels' feature tables apart from the painter.
#pragma once

#include "canvas.h"
#include "expected_map.h"

// Every pixel is one the expectation allows, and each letter's cell holds
// exactly the ink of its glyph in the painter's font.
void check_against_expectation(const char *what, const painter::Canvas &painted,
                               const artwork::ExpectedBackground &expected);
