# The newest entry of the Debian changelog names the version the project declares, so that the
# package, the manual page and the build agree.
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^orvane \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG}: the first line does not name the package's version: ${first}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG} is at ${CMAKE_MATCH_1}; the project is at ${VERSION}")
endif()
