# Installs the build into an empty PREFIX and checks that it holds exactly the tool and its
# manual page: no test programs, libraries or headers, whatever a dependency's rules add.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(expected "${BINDIR}/orvane" "${MANDIR}/man1/orvane.1")
list(SORT expected)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed_lines "${installed}")
  string(REPLACE ";" "\n  " expected_lines "${expected}")
  message(FATAL_ERROR "installed:\n  ${installed_lines}\nexpected:\n  ${expected_lines}")
endif()

# The installed copy is a working program: with no argument it prints its usage and exits 1.
execute_process(COMMAND "${PREFIX}/${BINDIR}/orvane"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err STREQUAL "usage: orvane <file-path>\n")
  message(FATAL_ERROR "installed orvane: exit status ${status}, output '${out}', error '${err}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
