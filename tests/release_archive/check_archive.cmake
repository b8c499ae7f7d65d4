# Opens the release archive as a simulator user's unzip would and checks it:
# exactly the two modules and readme.txt, the modules byte for byte those in
# dist/, and the readme in Windows line endings throughout.
# Usage: cmake -DARCHIVE=<zip> -DDIST=<dist dir> -DWORK=<scratch dir> -P check_archive.cmake
set(failures 0)
macro(fail message)
  message(SEND_ERROR "${message}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${ARCHIVE}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${ARCHIVE}"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE unpacked)
if(NOT listed EQUAL 0 OR NOT unpacked EQUAL 0)
  message(FATAL_ERROR "${ARCHIVE} does not open (list: ${listed}, extract: ${unpacked})")
endif()

string(STRIP "${listing}" listing)
string(REPLACE "\n" ";" entries "${listing}")
set(expected_entries taviron.AP_B.gau taviron.AP_A.gau readme.txt)
if(NOT entries STREQUAL expected_entries)
  fail("archive holds '${entries}', expected '${expected_entries}'")
endif()

foreach(module taviron.AP_B.gau taviron.AP_A.gau)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${module}" "${DIST}/${module}"
    RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    fail("${module} in the archive differs from ${DIST}/${module}")
  endif()
endforeach()

# Read as bytes: a text read drops the CRs. Each byte becomes " xx ".
file(READ "${WORK}/readme.txt" readme_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " bytes " ${readme_hex}")
string(REPLACE "0d 0a " "" without_line_ends "${bytes}")
string(FIND "${without_line_ends}" " 0a " bare_line_feed)
string(FIND "${without_line_ends}" " 0d " bare_return)
string(FIND "${bytes}" " 0d 0a " first_line_end)
if(first_line_end EQUAL -1 OR NOT bare_line_feed EQUAL -1 OR NOT bare_return EQUAL -1)
  fail("readme.txt: line ends are not all CR LF")
endif()
string(REGEX MATCH " 0d 0a $" ends_with_line_end "${bytes}")
if(NOT ends_with_line_end)
  fail("readme.txt: the last line has no CR LF")
endif()
file(READ "${WORK}/readme.txt" readme)
foreach(needed "Gauges" "for example C:\\FS98\\Gauges." "panel.cfg" "gauge12=taviron.AP_B, 420, 310, 192" "gauge13=taviron.AP_A, 100, 310, 319")
  string(FIND "${readme}" "${needed}" at)
  if(at EQUAL -1)
    fail("readme.txt does not mention ${needed}")
  endif()
endforeach()
# The Gauges folder is the simulator's own, named without any maker's name.
if(readme MATCHES "Microsoft|Program Files")
  fail("readme.txt names the Gauges folder under a maker's folder")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "release archive: ${failures} checks failed")
endif()
message(STATUS "release archive: ${ARCHIVE} holds ${entries} as they are in ${DIST}")
