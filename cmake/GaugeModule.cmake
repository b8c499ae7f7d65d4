# add_gauge_module(<target> MODULE_NAME <file stem> SCENE <painter scene>
#                  BITMAPS <bmp>... SOURCES <src>...)
#
# One gauge module: the frame compiled unchanged with one panel's sources, its
# pictures and version block as resources, no C run-time, and only wsprintfA
# imported. The finished file lands in DIST_DIR as <file stem>.gau.
set(FRAME_DIR "${CMAKE_CURRENT_LIST_DIR}/../frame")
set(FRAME_SOURCES
  "${FRAME_DIR}/linkage.cpp"
  "${FRAME_DIR}/life_cycle.cpp"
  "${FRAME_DIR}/lamp_index.cpp"
  "${FRAME_DIR}/failure_list.cpp"
  "${FRAME_DIR}/readout_value.cpp")

function(add_gauge_module target)
  cmake_parse_arguments(PARSE_ARGV 1 GM "" "MODULE_NAME;SCENE;RC" "BITMAPS;SOURCES")
  set(art_dir "${CMAKE_CURRENT_BINARY_DIR}/art")
  generate_panel_art(${GM_SCENE} "${art_dir}" ${GM_BITMAPS})

  set(MODULE_NAME "${GM_MODULE_NAME}")
  configure_file("${FRAME_DIR}/module.def.in" "${CMAKE_CURRENT_BINARY_DIR}/module.def" @ONLY)

  add_library(${target} MODULE
    ${FRAME_SOURCES} ${GM_SOURCES} "${GM_RC}" "${CMAKE_CURRENT_BINARY_DIR}/module.def")
  add_dependencies(${target} ${GM_SCENE}_art)
  target_include_directories(${target} PRIVATE "${FRAME_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE
    -march=pentium -mtune=pentium -O2
    -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-stack-protector -fno-threadsafe-statics)
  # The resource compiler finds the pictures and the shared version block.
  set_property(SOURCE "${GM_RC}" APPEND PROPERTY INCLUDE_DIRECTORIES "${art_dir}" "${FRAME_DIR}")
  set_property(SOURCE "${GM_RC}" APPEND PROPERTY OBJECT_DEPENDS
    "${FRAME_DIR}/version_block.rc")
  foreach(bmp IN LISTS GM_BITMAPS)
    set_property(SOURCE "${GM_RC}" APPEND PROPERTY OBJECT_DEPENDS "${art_dir}/${bmp}")
  endforeach()
  target_link_options(${target} PRIVATE
    -nostdlib -s
    -Wl,--entry,_module_entry@12
    -Wl,--no-insert-timestamp)
  target_link_libraries(${target} PRIVATE user32)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${GM_MODULE_NAME}" SUFFIX ".gau"
    LIBRARY_OUTPUT_DIRECTORY "${DIST_DIR}")
endfunction()
