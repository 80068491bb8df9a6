# The macOS backend's sources, one a line in order: built into the backend on Apple systems,
# and elsewhere checked against the declarations in tests/apple/sdk and run on GNUstep.
set(ORVANE_APPLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bundle.mm
  ${CMAKE_CURRENT_LIST_DIR}/text_conversion.mm
  ${CMAKE_CURRENT_LIST_DIR}/value_conversion.mm
  ${CMAKE_CURRENT_LIST_DIR}/workspace.mm
)
