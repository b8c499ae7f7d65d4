# delay_load(<target> <library>...): the programs of the calling directory
# load each system DLL named (user32, gdi32) at their first call into it
# instead of at their start, through a delay-import library made from the
# toolchain's import library, and the toolchain's delay-load helper
# (libdelayimp). <target> waits for the libraries to be made. They stand
# first among the system's own libraries, after every library of the
# program's, so that each call into the DLL resolves to them.
macro(delay_load target)
  string(REGEX REPLACE "g\\+\\+$" "" tools "${CMAKE_CXX_COMPILER}")
  foreach(library ${ARGN})
    set(out "${CMAKE_BINARY_DIR}/delay_load/lib${library}_delay.a")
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
    string(PREPEND CMAKE_CXX_STANDARD_LIBRARIES "\"${out}\" ")
  endforeach()
  string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -ldelayimp")
endmacro()
