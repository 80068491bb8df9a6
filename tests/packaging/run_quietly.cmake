# Runs TOOL with the arguments after "--"; fails when it exits non-zero or writes anything to
# standard error (where man and groff put their warnings). Standard output, the rendered page,
# is not looked at. A TOOL that was not found skips the test.
if(NOT TOOL)
  message("${SKIPPED} the program is not installed")
  return()
endif()

set(arguments)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
  if(after_separator)
    list(APPEND arguments "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()

execute_process(COMMAND ${TOOL} ${arguments}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "${TOOL} ${arguments}: exit status ${status}\n${errors}")
endif()
