# The macOS registry: NSWorkspace and NSBundle, in Objective-C++ with ARC.
if(CMAKE_OSX_DEPLOYMENT_TARGET VERSION_LESS 12.0)
  message(FATAL_ERROR "URLsForApplicationsToOpenURL: needs macOS 12.0; "
                      "CMAKE_OSX_DEPLOYMENT_TARGET is '${CMAKE_OSX_DEPLOYMENT_TARGET}'")
endif()
enable_language(OBJCXX)

include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)
add_library(orvane_backend STATIC ${ORVANE_APPLE_SOURCES})
target_compile_options(orvane_backend PRIVATE -fobjc-arc)
# CoreFoundation for the CFBoolean check, which Foundation's umbrella does not promise to bring.
target_link_libraries(orvane_backend
  PUBLIC orvane_platform "-framework AppKit" "-framework Foundation" "-framework CoreFoundation"
  PRIVATE orvane_warnings)

# Every executable built on the backend carries the Info.plist. It sets
# CFBundleAllowMixedLocalizations: without it CFBundle gives another bundle's localized names
# in the main bundle's languages, and a tool with no bundle of its own would get English.
include(${CMAKE_CURRENT_LIST_DIR}/info_plist.cmake)
target_link_options(orvane_backend INTERFACE
  "LINKER:-sectcreate,__TEXT,__info_plist,${ORVANE_INFO_PLIST}")
set_property(TARGET orvane_backend APPEND PROPERTY INTERFACE_LINK_DEPENDS ${ORVANE_INFO_PLIST})
