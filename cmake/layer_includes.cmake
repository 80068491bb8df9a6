# The include directories of the layered folders. Each folder of ARCHITECTURE.md's table of
# includes gets a view of its own under the build folder: links to just the headers and
# folders its row allows, at their paths from the repository's root. A source of that folder
# is compiled with its view as its only include directory, so a header its layer may not use
# is not found, in either form of include. (A quoted path that climbs out of the includer's
# folder with "../" is still found beside it; .ci/check_includes.py refuses that.)
#
#   orvane_layer_includes(TARGET...)
#
# gives every source of the targets that lies in a layered folder its folder's view; the other
# sources keep the targets' own include directories. Call it from the directory that defines
# the targets.

set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/ARCHITECTURE.md)

# The table's rows: ORVANE_LAYER_FOLDERS lists the folders ("platform/xdg/"), and
# ORVANE_LAYER_<folder, '/' as '_'> the patterns of each.
function(orvane_read_layer_table)
  file(READ ${CMAKE_SOURCE_DIR}/ARCHITECTURE.md text)
  string(FIND "${text}" "<!-- includes: begin -->" begin)
  string(FIND "${text}" "<!-- includes: end -->" end)
  if(begin EQUAL -1 OR end LESS begin)
    message(FATAL_ERROR "ARCHITECTURE.md has no table of includes between its markers")
  endif()
  math(EXPR length "${end} - ${begin}")
  string(SUBSTRING "${text}" ${begin} ${length} body)
  string(REPLACE "\n" ";" lines "${body}")
  set(folders)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\| *([^ |]+/) *\\| *([^|]*[^ |]) *\\| *$")
      set(folder ${CMAKE_MATCH_1})
      string(REPLACE "," ";" patterns "${CMAKE_MATCH_2}")
      list(TRANSFORM patterns STRIP)
      string(REPLACE "/" "_" key ${folder})
      list(APPEND folders ${folder})
      set(ORVANE_LAYER_${key} ${patterns} PARENT_SCOPE)
    endif()
  endforeach()
  if(NOT folders)
    message(FATAL_ERROR "ARCHITECTURE.md's table of includes has no rows")
  endif()
  set(ORVANE_LAYER_FOLDERS ${folders} PARENT_SCOPE)
endfunction()
orvane_read_layer_table()

# The top folders the rows lie in, a source below which must be in a row's folder.
set(ORVANE_LAYER_TOPS)
foreach(folder IN LISTS ORVANE_LAYER_FOLDERS)
  string(REGEX REPLACE "/.*" "/" top ${folder})
  list(APPEND ORVANE_LAYER_TOPS ${top})
endforeach()
list(REMOVE_DUPLICATES ORVANE_LAYER_TOPS)

# Makes the view of `folder` (once a configuration) and sets `out` to it.
function(orvane_layer_view folder out)
  string(REPLACE "/" "_" key ${folder})
  # platform/xdg/ is seen from layers/platform.xdg, which no other view is below.
  string(REGEX REPLACE "/$" "" name ${folder})
  string(REPLACE "/" "." name ${name})
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  set(${out} ${view} PARENT_SCOPE)
  get_property(made GLOBAL PROPERTY ORVANE_LAYER_VIEW_${key})
  if(made)
    return()
  endif()
  set_property(GLOBAL PROPERTY ORVANE_LAYER_VIEW_${key} TRUE)
  # Made afresh, so that a pattern taken out of the row takes its links with it.
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  set(patterns ${ORVANE_LAYER_${key}})
  # A whole folder below another whole folder of the row is already in the view.
  set(wholes)
  foreach(pattern IN LISTS patterns)
    if(pattern MATCHES "/$")
      list(APPEND wholes ${pattern})
    endif()
  endforeach()
  foreach(pattern IN LISTS patterns)
    set(covered FALSE)
    foreach(whole IN LISTS wholes)
      string(FIND "${pattern}" "${whole}" at)
      if(at EQUAL 0 AND NOT pattern STREQUAL whole)
        set(covered TRUE)
      endif()
    endforeach()
    if(covered)
      continue()
    endif()
    if(pattern MATCHES "^(.*)/\\*$")
      # The headers directly in the folder, each linked; a new one is linked at the next
      # build, as the glob is checked again then.
      set(dir ${CMAKE_MATCH_1})
      file(GLOB headers LIST_DIRECTORIES false CONFIGURE_DEPENDS
           ${CMAKE_SOURCE_DIR}/${dir}/*.h)
      file(MAKE_DIRECTORY ${view}/${dir})
      foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${view}/${dir}/${name} SYMBOLIC)
      endforeach()
    else()
      string(REGEX REPLACE "/$" "" path ${pattern})
      get_filename_component(parent ${view}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${view}/${path} SYMBOLIC)
    endif()
  endforeach()
endfunction()

function(orvane_layer_includes)
  foreach(target IN LISTS ARGN)
    get_target_property(sources ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${base})
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${absolute})
      set(layered FALSE)
      foreach(top IN LISTS ORVANE_LAYER_TOPS)
        string(FIND "${relative}" "${top}" at)
        if(at EQUAL 0)
          set(layered TRUE)
        endif()
      endforeach()
      if(NOT layered)
        continue()
      endif()
      get_filename_component(folder ${relative} DIRECTORY)
      if(NOT "${folder}/" IN_LIST ORVANE_LAYER_FOLDERS)
        message(FATAL_ERROR "${relative}: ${folder}/ is not a folder of ARCHITECTURE.md's "
                            "table of includes; add its row, or move the file")
      endif()
      orvane_layer_view(${folder}/ view)
      set_property(SOURCE ${absolute} PROPERTY INCLUDE_DIRECTORIES ${view})
    endforeach()
  endforeach()
endfunction()
