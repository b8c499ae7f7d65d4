# delay_load(<target> <library>...): <target> loads each system DLL named
# (user32, gdi32) at its first call into it instead of at its start. Each
# import library of that name (lib<library>.a) is replaced, for this target
# alone, by a delay-import library made from the toolchain's: it stands in a
# folder searched before the system's, so every -l<library> on the link line,
# whichever library of the program asks for it, finds it. The toolchain's
# delay-load helper (libdelayimp) comes last, after the system's libraries.
macro(delay_load target)
  string(REGEX REPLACE "g\\+\\+$" "" tools "${CMAKE_CXX_COMPILER}")
  set(delay_dir "${CMAKE_BINARY_DIR}/delay_load")
  foreach(library ${ARGN})
    set(out "${delay_dir}/lib${library}.a")
    if(NOT TARGET delay_load_${library})
      execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=lib${library}.a
        OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(TOUPPER "${library}.dll" dll)
      add_custom_command(OUTPUT "${out}"
        COMMAND "${PROJECT_SOURCE_DIR}/cmake/make_delay_library.sh" "${tools}" "${dll}" "${import_library}" "${out}"
        DEPENDS "${PROJECT_SOURCE_DIR}/cmake/make_delay_library.sh" "${import_library}"
        COMMENT "Making the delay-import library of ${dll}"
        VERBATIM)
      add_custom_target(delay_load_${library} DEPENDS "${out}")
    endif()
    add_dependencies(${target} delay_load_${library})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${out}")
  endforeach()
  target_link_directories(${target} BEFORE PRIVATE "${delay_dir}")
  string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -ldelayimp")
endmacro()
