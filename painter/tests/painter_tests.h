// The groups of painter_shapes_test; each records its cases with check().
#pragma once

void test_glyphs();
void test_shapes();
void test_lit_picture();
void test_bmp_writer();
void test_scenes();
