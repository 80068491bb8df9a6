# The tool's own information property list, written into the build folder as
# ORVANE_INFO_PLIST. A command-line tool has no bundle folder: on macOS this file becomes a
# section of the executable, which CFBundle reads as the main bundle's Info.plist.
set(ORVANE_BUNDLE_IDENTIFIER "org.orvane.orvane" CACHE STRING
    "CFBundleIdentifier of the tool's embedded Info.plist")
set(ORVANE_INFO_PLIST ${PROJECT_BINARY_DIR}/orvane-Info.plist)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Info.plist.in ${ORVANE_INFO_PLIST} @ONLY)
