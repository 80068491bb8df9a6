# GLib 2.86.5 built from its release tarball into a prefix of this build tree, for the GIO
# reference program. The system GLib is never touched: the reference links this prefix with an
# rpath. It is built once per build tree, or taken from ORVANE_GLIB_REFERENCE_PREFIX where
# another build tree (of the same sources) already holds it.
#
# Defines the interface library `glib_reference` (headers, libraries, rpath) and the variable
# ORVANE_GLIB_REFERENCE_LIBDIR.

# The sources stand in shared/ beside the repository; a git worktree one level further down
# finds them one level further up. The environment variable of the same name, or the cache
# variable (-DORVANE_REFERENCE_SOURCES=...), names another folder.
set(default_sources "${CMAKE_SOURCE_DIR}/../shared/reference")
if(NOT EXISTS "${default_sources}" AND EXISTS "${CMAKE_SOURCE_DIR}/../../shared/reference")
  set(default_sources "${CMAKE_SOURCE_DIR}/../../shared/reference")
endif()
if(DEFINED ENV{ORVANE_REFERENCE_SOURCES} AND NOT "$ENV{ORVANE_REFERENCE_SOURCES}" STREQUAL "")
  set(default_sources "$ENV{ORVANE_REFERENCE_SOURCES}")
endif()
set(ORVANE_REFERENCE_SOURCES "${default_sources}"
    CACHE PATH "Folder holding glib-2.86.5.tar.xz and meson-1.9.2.tar.xz")
set(ORVANE_GLIB_REFERENCE_PREFIX ""
    CACHE PATH "An installed GLib 2.86.5 prefix to use instead of building one in this tree")
set(ORVANE_REFERENCE_PYTHON "/usr/bin/python3"
    CACHE FILEPATH "The Python that runs meson (it needs the packaging module)")
set(ORVANE_REFERENCE_JOBS "0" CACHE STRING "Parallel jobs of the GLib build (0: ninja's default)")

set(glib_version 2.86.5)
set(meson_version 1.9.2)
# The SHA-256 of each release tarball, so that a damaged or altered one is refused.
set(glib_sha256 3177ec402ba7b852c1ef27fc82c1cc6a67dac397fad89df38cbcb9e4d3b3e9b7)
set(meson_sha256 ed90df594269ffacae73811fc6ab7f2b32151208ec8074b6e18fe4fa2afae46a)

if(ORVANE_GLIB_REFERENCE_PREFIX)
  set(glib_prefix "${ORVANE_GLIB_REFERENCE_PREFIX}")
  if(NOT EXISTS "${glib_prefix}/lib/libgio-2.0.so" OR
     NOT EXISTS "${glib_prefix}/include/glib-2.0/glib.h")
    message(FATAL_ERROR "ORVANE_GLIB_REFERENCE_PREFIX=${glib_prefix} holds no built GLib "
                        "(lib/libgio-2.0.so and include/glib-2.0/glib.h)")
  endif()
  add_custom_target(glib_reference_build)
else()
  set(glib_tarball "${ORVANE_REFERENCE_SOURCES}/glib-${glib_version}.tar.xz")
  set(meson_tarball "${ORVANE_REFERENCE_SOURCES}/meson-${meson_version}.tar.xz")
  foreach(name IN ITEMS glib meson)
    set(tarball "${${name}_tarball}")
    if(NOT EXISTS "${tarball}")
      message(FATAL_ERROR "${tarball} is missing: set ORVANE_REFERENCE_SOURCES to the folder "
                          "that holds it, or configure with -DORVANE_REFERENCE_TESTS=OFF")
    endif()
    file(SHA256 "${tarball}" actual_sha256)
    if(NOT actual_sha256 STREQUAL ${name}_sha256)
      message(FATAL_ERROR "${tarball} is not the release it should be: its SHA-256 is "
                          "${actual_sha256}, not ${${name}_sha256}")
    endif()
  endforeach()
  find_program(ORVANE_NINJA ninja REQUIRED)

  set(glib_root "${CMAKE_BINARY_DIR}/glib-reference")
  set(glib_prefix "${glib_root}/prefix")
  set(meson_source "${glib_root}/meson-${meson_version}")
  set(glib_jobs "")
  if(ORVANE_REFERENCE_JOBS GREATER 0)
    set(glib_jobs -j ${ORVANE_REFERENCE_JOBS})
  endif()

  # The compiler flags of this project (sanitizers, warnings as errors) are no part of the
  # reference: meson gets neither them nor the caller's CFLAGS and LDFLAGS.
  set(clean_environment ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CPPFLAGS
      --unset=CXXFLAGS --unset=LDFLAGS --unset=CC --unset=CXX)

  include(ExternalProject)
  ExternalProject_Add(meson_reference
    URL "${meson_tarball}"
    URL_HASH SHA256=${meson_sha256}
    PREFIX "${glib_root}/meson-work"
    SOURCE_DIR "${meson_source}"
    CONFIGURE_COMMAND ""
    BUILD_COMMAND ""
    INSTALL_COMMAND ""
    DOWNLOAD_EXTRACT_TIMESTAMP ON)

  ExternalProject_Add(glib_reference_build
    URL "${glib_tarball}"
    URL_HASH SHA256=${glib_sha256}
    PREFIX "${glib_root}/work"
    SOURCE_DIR "${glib_root}/glib-${glib_version}"
    BINARY_DIR "${glib_root}/build"
    INSTALL_DIR "${glib_prefix}"
    DEPENDS meson_reference
    DOWNLOAD_EXTRACT_TIMESTAMP ON
    CONFIGURE_COMMAND ${clean_environment}
      ${ORVANE_REFERENCE_PYTHON} ${meson_source}/meson.py setup --reconfigure
      <BINARY_DIR> <SOURCE_DIR> --prefix=<INSTALL_DIR> --libdir=lib --buildtype=release
      --wrap-mode=nodownload -Db_sanitize=none -Dintrospection=disabled -Ddocumentation=false
      -Dman-pages=disabled -Dtests=false -Dinstalled_tests=false -Dsysprof=disabled
      -Dnls=disabled -Dlibelf=disabled -Dselinux=disabled -Ddtrace=disabled
      -Dsystemtap=disabled -Dglib_debug=disabled
    BUILD_COMMAND ${clean_environment} ${ORVANE_NINJA} ${glib_jobs} -C <BINARY_DIR>
    INSTALL_COMMAND ${clean_environment} ${ORVANE_NINJA} ${glib_jobs} -C <BINARY_DIR> install
    BUILD_BYPRODUCTS "${glib_prefix}/lib/libgio-2.0.so" "${glib_prefix}/lib/libgobject-2.0.so"
                     "${glib_prefix}/lib/libglib-2.0.so"
    LOG_CONFIGURE ON
    LOG_BUILD ON
    LOG_INSTALL ON
    LOG_OUTPUT_ON_FAILURE ON)
endif()

set(ORVANE_GLIB_REFERENCE_LIBDIR "${glib_prefix}/lib")
# Not an imported target: its headers exist only once the build above has run.
add_library(glib_reference INTERFACE)
add_dependencies(glib_reference glib_reference_build)
target_include_directories(glib_reference SYSTEM INTERFACE
  "${glib_prefix}/include/glib-2.0"
  "${glib_prefix}/lib/glib-2.0/include"
  "${glib_prefix}/include/gio-unix-2.0")
target_link_libraries(glib_reference INTERFACE
  "${ORVANE_GLIB_REFERENCE_LIBDIR}/libgio-2.0.so"
  "${ORVANE_GLIB_REFERENCE_LIBDIR}/libgobject-2.0.so"
  "${ORVANE_GLIB_REFERENCE_LIBDIR}/libglib-2.0.so")
# An old-style DT_RPATH also serves the libraries' own dependencies: with a DT_RUNPATH the
# loader would take the system's libgmodule for libgio.
target_link_options(glib_reference INTERFACE
  "-Wl,-rpath,${ORVANE_GLIB_REFERENCE_LIBDIR}" "-Wl,--disable-new-dtags")
