// Unit tests of the painted shapes, the bitmap writer and both panels' art.
#include "check.h"
#include "painter_tests.h"

int main() {
    test_glyphs();
    test_button();
    test_shapes();
    test_lit_picture();
    test_bmp_writer();
    test_heading_scene();
    test_mode_scene();
    return check_summary("painter_shapes_test");
}
