# The version header that --version prints from, written for a committed
# clone, for the same clone with a tracked file changed (an untracked file is
# no change), and for a folder that is no git checkout.
#   cmake -DSCRIPT=.../write_source_commit.cmake -DSCRATCH=... -P source_commit_test.cmake
set(clone "${SCRATCH}/clone")
set(plain "${SCRATCH}/plain")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${clone}" "${plain}")

function(git)
  execute_process(COMMAND git -C "${clone}" -c user.name=test -c user.email=test@localhost ${ARGN}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "git ${ARGN}: ${err}")
  endif()
  set(git_out "${out}" PARENT_SCOPE)
endfunction()

# expect_commit(<folder> <commit text>): the header written for the folder
# names exactly that commit.
function(expect_commit folder expected)
  set(header "${SCRATCH}/version.h")
  file(REMOVE "${header}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${folder} -DOUTPUT=${header}
    -DVERSION=1.0 -P "${SCRIPT}" RESULT_VARIABLE failed)
  file(READ "${header}" text)
  string(REGEX MATCH "GAUGEBENCH_SOURCE_COMMIT \"([^\"]*)\"" found "${text}")
  if(failed OR NOT CMAKE_MATCH_1 STREQUAL expected)
    message(SEND_ERROR "${folder}: the header names \"${CMAKE_MATCH_1}\", expected \"${expected}\"")
  endif()
endfunction()

git(init -q)
file(WRITE "${clone}/source.cpp" "int main() { return 0; }\n")
git(add source.cpp)
git(commit -q -m first)
git(rev-parse --short=12 HEAD)
set(commit "${git_out}")

expect_commit("${clone}" "${commit}")
file(WRITE "${clone}/notes.txt" "untracked\n")
expect_commit("${clone}" "${commit}")
file(APPEND "${clone}/source.cpp" "// changed\n")
expect_commit("${clone}" "${commit} with local changes")
git(commit -q -a -m second)
git(rev-parse --short=12 HEAD)
expect_commit("${clone}" "${git_out}")
expect_commit("${plain}" "unknown (not built from a git checkout)")
