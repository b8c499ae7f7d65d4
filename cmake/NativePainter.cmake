# The artwork painter runs on the build machine, so it is built with the
# machine's own compiler in a build tree of its own. Its bitmaps are generated
# into this build tree by generate_panel_art().
include(ExternalProject)

set(PAINTER_BINARY_DIR "${CMAKE_BINARY_DIR}/painter")
set(PAINTER_EXECUTABLE "${PAINTER_BINARY_DIR}/painter")
set(PAINTER_SHAPES_TEST "${PAINTER_BINARY_DIR}/painter_shapes_test")

ExternalProject_Add(native_painter
  SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/painter"
  BINARY_DIR "${PAINTER_BINARY_DIR}"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${PAINTER_EXECUTABLE}" "${PAINTER_SHAPES_TEST}")

# generate_panel_art(<scene> <out_dir>): paints a panel's pictures. The
# painter names them itself in <out_dir>/pictures.rc, the one output the build
# tracks, which the module's resource script includes.
function(generate_panel_art scene out_dir)
  add_custom_command(
    OUTPUT "${out_dir}/pictures.rc"
    COMMAND "${PAINTER_EXECUTABLE}" "${scene}" "${out_dir}"
    DEPENDS native_painter "${PAINTER_EXECUTABLE}"
    COMMENT "Painting the ${scene} panel's pictures"
    VERBATIM)
  add_custom_target(${scene}_art DEPENDS "${out_dir}/pictures.rc")
endfunction()
