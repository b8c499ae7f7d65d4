// Unit tests of the painted shapes and the bitmap writer, and every panel's
// pictures against the artwork expectation.
#include "check.h"
#include "painter_tests.h"

int main() {
    test_glyphs();
    test_shapes();
    test_lit_picture();
    test_bmp_writer();
    test_scenes();
    return check_summary("painter_shapes_test");
}
