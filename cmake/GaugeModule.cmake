# add_gauge_module(<target> MODULE_NAME <file stem> [SCENE <painter scene>]
#                  RC <rc> SOURCES <src>...)
#
# One gauge module: the frame compiled unchanged with one panel's sources, its
# pictures and version block as resources, no C run-time, and only wsprintfA
# imported. The finished file lands in DIST_DIR as <file stem>.gau. Without a
# SCENE nothing is painted (the bench's test modules carry their own tiny
# pictures in their .rc); with one, the .rc includes "pictures.rc", the
# painter's list of the pictures it painted.
set(FRAME_DIR "${CMAKE_CURRENT_LIST_DIR}/../frame")
set(FRAME_SOURCES
  "${FRAME_DIR}/linkage.cpp"
  "${FRAME_DIR}/life_cycle.cpp"
  "${FRAME_DIR}/lamp_index.cpp"
  "${FRAME_DIR}/failure_list.cpp"
  "${FRAME_DIR}/readout_value.cpp")

function(add_gauge_module target)
  cmake_parse_arguments(PARSE_ARGV 1 GM "" "MODULE_NAME;SCENE;RC" "SOURCES")
  set(art_dir "${CMAKE_CURRENT_BINARY_DIR}/art")
  if(GM_SCENE)
    generate_panel_art(${GM_SCENE} "${art_dir}")
  endif()

  set(MODULE_NAME "${GM_MODULE_NAME}")
  set(def_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.def")
  configure_file("${FRAME_DIR}/module.def.in" "${def_file}" @ONLY)

  add_library(${target} MODULE ${FRAME_SOURCES} ${GM_SOURCES} "${GM_RC}" "${def_file}")
  if(GM_SCENE)
    add_dependencies(${target} ${GM_SCENE}_art)
  endif()
  target_include_directories(${target} PRIVATE "${FRAME_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE
    -march=pentium -mtune=pentium -O2
    -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
    -fno-stack-protector -fno-threadsafe-statics)
  # The resource compiler finds the pictures and the shared version block.
  set_property(SOURCE "${GM_RC}" APPEND PROPERTY INCLUDE_DIRECTORIES "${art_dir}" "${FRAME_DIR}")
  set_property(SOURCE "${GM_RC}" APPEND PROPERTY OBJECT_DEPENDS
    "${FRAME_DIR}/version_block.rc")
  if(GM_SCENE)
    set_property(SOURCE "${GM_RC}" APPEND PROPERTY OBJECT_DEPENDS "${art_dir}/pictures.rc")
  endif()
  # No C run-time and the module's own entry point; no time stamp and a fixed
  # image base, so the file's bytes depend on its sources alone.
  target_link_options(${target} PRIVATE
    -nostdlib -s
    -Wl,--entry,_module_entry@12
    -Wl,--no-insert-timestamp
    -Wl,--disable-auto-image-base)
  target_link_libraries(${target} PRIVATE user32)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${GM_MODULE_NAME}" SUFFIX ".gau"
    LIBRARY_OUTPUT_DIRECTORY "${DIST_DIR}")
endfunction()
