# The macOS registry: NSWorkspace and NSBundle, in Objective-C++ with ARC.
if(CMAKE_OSX_DEPLOYMENT_TARGET VERSION_LESS 12.0)
  message(FATAL_ERROR "URLsForApplicationsToOpenURL: needs macOS 12.0; "
                      "CMAKE_OSX_DEPLOYMENT_TARGET is '${CMAKE_OSX_DEPLOYMENT_TARGET}'")
endif()
enable_language(OBJCXX)

file(GLOB ORVANE_APPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.mm)
add_library(orvane_backend STATIC ${ORVANE_APPLE_SOURCES})
target_compile_options(orvane_backend PRIVATE -fobjc-arc)
target_link_libraries(orvane_backend
  PUBLIC orvane_platform "-framework AppKit" "-framework Foundation"
  PRIVATE orvane_warnings)
