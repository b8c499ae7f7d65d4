# add_gauge_module(<target> MODULE_NAME <file stem> [SCENE <painter scene>]
#                  RC <rc> SOURCES <src>... [DEFINITIONS <macro>...]
#                  [IDENTITY <dir>])
#
# One gauge module: the frame compiled unchanged with one panel's sources, its
# pictures and version block as resources, no C run-time, and only wsprintfA
# imported. The finished file lands in DIST_DIR as <file stem>.gau. Without a
# SCENE nothing is painted (the bench's test modules carry their own tiny
# pictures in their .rc); with one, the .rc includes "pictures.rc", the
# painter's list of the pictures it painted.
#
# Each source is compiled once for all the modules of its directory that list
# it: the frame's routines that know no panel once for every module, the
# frame's records (linkage.cpp, which reads the directory's panel_identity.h,
# or the one in the folder IDENTITY) once per directory and identity. A macro
# of DEFINITIONS reaches the resource script and the sources that name it; a
# source that names none of them is shared with the directory's other
# modules. The objects are linked in the order of a module built from its own
# sources (records, routines, SOURCES), so a module's bytes do not depend on
# what it shares.
set(FRAME_DIR "${CMAKE_CURRENT_LIST_DIR}/../frame")

# What every module's code is compiled with: the host's era, and nothing of a
# C++ run-time.
set(GAUGE_CODE_OPTIONS
  -march=pentium -mtune=generic -O2 -mno-accumulate-outgoing-args -mno-stack-arg-probe
  -falign-functions=1 -falign-jumps=1 -falign-loops=1 -falign-labels=1
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-stack-protector -fno-threadsafe-statics)

# The life cycle and the module's entry run a few times in a session, the
# rare values' side of a readout seldom: built for size. The formatters run
# at every frame: built for speed.
set(GAUGE_SIZE_OPTIONS -Os)

# The frame's routines that know no panel, compiled once for every module.
add_library(gauge_frame_routines OBJECT
  "${FRAME_DIR}/life_cycle.cpp"
  "${FRAME_DIR}/lamp_index.cpp"
  "${FRAME_DIR}/failure_list.cpp"
  "${FRAME_DIR}/readout_value.cpp")
target_include_directories(gauge_frame_routines PRIVATE "${FRAME_DIR}" "${FRAME_DIR}/records")
target_compile_options(gauge_frame_routines PRIVATE ${GAUGE_CODE_OPTIONS})
target_compile_definitions(gauge_frame_routines PRIVATE WIN32_LEAN_AND_MEAN)
set_source_files_properties("${FRAME_DIR}/life_cycle.cpp" "${FRAME_DIR}/readout_value.cpp"
  PROPERTIES COMPILE_OPTIONS "${GAUGE_SIZE_OPTIONS}")

# Every loadable module this project links is a gauge module, linked by
# Debian's LLVM linker through link_gauge_module.sh (five sections, as the
# Windows compilers of the host's era wrote them). From release 17 on it
# starts the export address table at the first ordinal; older ones start it
# at 0 and leave an empty entry in front of ImportTable.
find_program(GAUGE_LLD NAMES ld.lld-19 ld.lld REQUIRED)
execute_process(COMMAND "${GAUGE_LLD}" --version OUTPUT_VARIABLE lld_version_text)
string(REGEX MATCH "LLD ([0-9]+)" lld_version "${lld_version_text}")
if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 LESS 17)
  message(FATAL_ERROR "${GAUGE_LLD} is '${lld_version}'; the modules need LLD 17 or later (Debian: lld-19; point GAUGE_LLD at it)")
endif()
set(CMAKE_CXX_CREATE_SHARED_MODULE
  "${CMAKE_CURRENT_LIST_DIR}/link_gauge_module.sh ${GAUGE_LLD} <CMAKE_CXX_COMPILER> <TARGET> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")

# gauge_module_objects(<out var> <source> [OPTIONS <option>...] [DEFINITIONS <macro>...]
#                      [IDENTITY <dir>]):
# the object library that compiles <source> for the modules of the current
# directory, with these options added, these macros defined and the headers of
# IDENTITY found first; made on first use.
function(gauge_module_objects out source)
  cmake_parse_arguments(PARSE_ARGV 2 GO "" "IDENTITY" "OPTIONS;DEFINITIONS")
  get_filename_component(path "${source}" ABSOLUTE)
  file(RELATIVE_PATH dir_name "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  file(RELATIVE_PATH file_name "${CMAKE_CURRENT_SOURCE_DIR}" "${path}")
  if(file_name MATCHES "^\\.\\.")
    file(RELATIVE_PATH file_name "${PROJECT_SOURCE_DIR}" "${path}")
  endif()
  set(identity_name)
  if(GO_IDENTITY)
    file(RELATIVE_PATH identity_name "${CMAKE_CURRENT_SOURCE_DIR}" "${GO_IDENTITY}")
  endif()
  string(MAKE_C_IDENTIFIER "objects_${file_name}_for_${dir_name};${identity_name};${GO_OPTIONS};${GO_DEFINITIONS}"
    target)
  string(REGEX REPLACE "_+$" "" target "${target}")
  if(NOT TARGET ${target})
    add_library(${target} OBJECT "${path}")
    target_include_directories(${target} PRIVATE "${FRAME_DIR}" "${FRAME_DIR}/records" "${CMAKE_CURRENT_SOURCE_DIR}")
    if(GO_IDENTITY)
      target_include_directories(${target} BEFORE PRIVATE "${GO_IDENTITY}")
    endif()
    target_compile_options(${target} PRIVATE ${GAUGE_CODE_OPTIONS} ${GO_OPTIONS})
    target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN ${GO_DEFINITIONS})
  endif()
  set(${out} ${target} PARENT_SCOPE)
endfunction()

function(add_gauge_module target)
  cmake_parse_arguments(PARSE_ARGV 1 GM "" "MODULE_NAME;SCENE;RC;IDENTITY" "SOURCES;DEFINITIONS")
  set(art_dir "${CMAKE_CURRENT_BINARY_DIR}/art")
  if(GM_SCENE)
    generate_panel_art(${GM_SCENE} "${art_dir}")
  endif()

  set(MODULE_NAME "${GM_MODULE_NAME}")
  set(def_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.def")
  configure_file("${FRAME_DIR}/module.def.in" "${def_file}" @ONLY)

  # The records, with the directory's identity or the one named, built for
  # size like the life cycle.
  set(identity)
  if(GM_IDENTITY)
    get_filename_component(identity "${GM_IDENTITY}" ABSOLUTE)
  endif()
  gauge_module_objects(records "${FRAME_DIR}/linkage.cpp" OPTIONS ${GAUGE_SIZE_OPTIONS}
    IDENTITY ${identity})
  set(objects "$<TARGET_OBJECTS:${records}>" "$<TARGET_OBJECTS:gauge_frame_routines>")
  foreach(source IN LISTS GM_SOURCES)
    set(named)
    if(GM_DEFINITIONS)
      # Read at configure time, so a change to the source configures again.
      file(READ "${source}" text)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
      foreach(macro IN LISTS GM_DEFINITIONS)
        string(FIND "${text}" "${macro}" at)
        if(at GREATER -1)
          list(APPEND named ${macro})
        endif()
      endforeach()
    endif()
    gauge_module_objects(part "${source}" DEFINITIONS ${named})
    list(APPEND objects "$<TARGET_OBJECTS:${part}>")
  endforeach()

  add_library(${target} MODULE ${objects} "${GM_RC}" "${def_file}")
  if(GM_SCENE)
    add_dependencies(${target} ${GM_SCENE}_art)
  endif()
  # The resource compiler finds the pictures and the shared version block.
  target_include_directories(${target} PRIVATE "${FRAME_DIR}" "${FRAME_DIR}/records" "${CMAKE_CURRENT_SOURCE_DIR}" "${art_dir}")
  target_compile_definitions(${target} PRIVATE ${GM_DEFINITIONS})
  set(resource_depends "${FRAME_DIR}/version_block.rc")
  if(GM_SCENE)
    list(APPEND resource_depends "${art_dir}/pictures.rc")
  endif()
  set_property(SOURCE "${GM_RC}" PROPERTY OBJECT_DEPENDS ${resource_depends})
  # No C run-time and the module's own entry point; no time stamp and a fixed
  # image base, so the file's bytes depend on its sources alone. Windows 4.0
  # (95 and NT 4) as the oldest system and subsystem.
  target_link_options(${target} PRIVATE
    -nostdlib -s
    -Wl,--entry,_module_entry@12
    -Wl,--no-insert-timestamp
    -Wl,--image-base,0x10000000
    -Wl,--subsystem,console
    -Wl,--major-os-version,4 -Wl,--minor-os-version,0
    -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/link_gauge_module.sh")
  target_link_libraries(${target} PRIVATE user32)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${GM_MODULE_NAME}" SUFFIX ".gau"
    LIBRARY_OUTPUT_DIRECTORY "${DIST_DIR}")
endfunction()
