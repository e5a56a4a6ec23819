# cmake -DSRC=<src folder> -P check_layers.cmake
# Fails when an include of src/ breaks the house's walls:
#  - a file of a lower layer includes one of a higher layer ("platform/..."
#    including "data/...", "data/..." including a subsystem, ...);
#  - a file of a rules library (lumaro_library(... RULES ...)) includes Qt
#    Widgets or Qt Print Support;
#  - a file of a library includes a header of another library's folder that
#    is not among the library's DEPS or PRIVATE_DEPS;
#  - an include climbs out of its folder with "../" (every include names its
#    path from src/).
# A library is the folder whose CMakeLists.txt calls lumaro_library(); a file
# below it in a folder without a library of its own (an installer, or one of
# the library's FOLDERS) belongs to it.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LumaroLayers.cmake)

if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "check_layers: no source folder ${SRC}")
endif()

# The libraries: folder -> name, whether rules, and its DEPS.
file(GLOB_RECURSE _lists RELATIVE ${SRC} ${SRC}/*/CMakeLists.txt)
set(_lib_folders "")
foreach(_list IN LISTS _lists)
  get_filename_component(_folder "${_list}" DIRECTORY)
  file(READ ${SRC}/${_list} _text)
  string(REGEX MATCH "lumaro_library\\(([^)]*)\\)" _call "${_text}")
  if(NOT _call)
    continue()
  endif()
  set(_args "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "#[^\n]*" "" _args "${_args}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" _args "${_args}")
  list(FILTER _args EXCLUDE REGEX "^$")
  list(POP_FRONT _args _name)
  set(_rules FALSE)
  set(_deps "")
  set(_mode "")
  foreach(_arg IN LISTS _args)
    if(_arg STREQUAL "RULES")
      set(_rules TRUE)
    elseif(_arg MATCHES "^(DEPS|PRIVATE_DEPS|INSTALLS|FOLDERS)$")
      set(_mode ${_arg})
    elseif(_mode MATCHES "DEPS")
      list(APPEND _deps ${_arg})
    endif()
  endforeach()
  list(APPEND _lib_folders "${_folder}")
  set(_name_of_${_folder} ${_name})
  set(_rules_of_${_folder} ${_rules})
  set(_deps_of_${_folder} ${_deps})
endforeach()

# lib_of(<path under src/> <out>): the folder of the library a file or folder
# belongs to (the nearest one holding a lumaro_library), empty for none.
function(lib_of path out)
  set(_dir "${path}")
  while(NOT _dir STREQUAL "")
    if("${_dir}" IN_LIST _lib_folders)
      set(${out} "${_dir}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(_dir "${_dir}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.hpp ${SRC}/*.cpp)
set(_wrong "")
foreach(_file IN LISTS _files)
  lumaro_layer_of("${_file}" _mine)
  get_filename_component(_dir "${_file}" DIRECTORY)
  lib_of("${_dir}" _lib)
  file(STRINGS ${SRC}/${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" _inc "${_line}")
    if(_inc MATCHES "(^|/)\\.\\./")
      string(APPEND _wrong "  ${_file} includes ${_inc}: a path from src/, never ../\n")
      continue()
    endif()
    if(_lib AND _rules_of_${_lib} AND _inc MATCHES "^Qt(Widgets|PrintSupport)/")
      string(APPEND _wrong "  ${_file} (rules library ${_name_of_${_lib}}) includes ${_inc}\n")
    endif()
    string(REGEX MATCH "^[^/]+" _top "${_inc}")
    # only paths that name a folder of src/ belong to a layer
    if(_inc MATCHES "/" AND IS_DIRECTORY ${SRC}/${_top})
      lumaro_layer_of("${_inc}" _theirs)
      if(_theirs GREATER _mine)
        list(GET LUMARO_LAYERS ${_mine} _a)
        list(GET LUMARO_LAYERS ${_theirs} _b)
        string(APPEND _wrong "  ${_file} (${_a}) includes ${_inc} (${_b})\n")
      endif()
      get_filename_component(_inc_dir "${_inc}" DIRECTORY)
      lib_of("${_inc_dir}" _their_lib)
      if(_lib AND _their_lib AND NOT _their_lib STREQUAL _lib)
        set(_their_name ${_name_of_${_their_lib}})
        if(NOT _their_name IN_LIST _deps_of_${_lib})
          string(APPEND _wrong
                 "  ${_file} (${_name_of_${_lib}}) includes ${_inc} of ${_their_name}, which is not in its DEPS\n")
        endif()
      endif()
    endif()
  endforeach()
endforeach()
if(_wrong)
  message(FATAL_ERROR "Includes through a wall:\n${_wrong}")
endif()
list(LENGTH _files _n)
message(STATUS "check_layers: ${_n} files, every include points down or sideways, within its DEPS")
