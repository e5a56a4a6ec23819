# cmake -DSRC=<src folder> [-DALLOWLIST=OFF] -P check_window_sql.cmake
# Fails when a source of a window library (a lumaro_library() without RULES)
# holds SQL text: a string with a SELECT, INSERT INTO, UPDATE ... SET or
# DELETE FROM in it, in any letter case. What a window reads and writes
# belongs to a rules library, which the window calls.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LumaroWalls.cmake)
lumaro_wall_begin(check_window_sql)

# Window sources still holding SQL, each until its statements move to the
# rules below it.
set(_allowed
    # being changed by other work at the time the wall went up
    # not yet moved to a rules library
    cash/desk/window/penzeszkoz_nevek_form.cpp
    data/windows/mpl_valaszto_dialogus_form.cpp
    items/egysegarak_form.cpp
    items/fajta_form.cpp
    items/fajta_tulajdonsagok_adatlap_form.cpp
    items/tetel_alrekordok.cpp
    items/tetel_forgalom.cpp
    items/tetel_hiany_rogzites_form.cpp
    items/tetel_kapcsolat_szulo_form.cpp
    items/tetel_lista_nyomtatas.cpp
    items/vonalkod_bekeres.cpp
    partners/partner_csoport_rule_grid.cpp
    partners/partner_csoport_tetel_karbantarto.cpp
    partners/partner_csoport_tetel_tab.cpp
    partners/partner_form.cpp
    partners/partner_sheet.cpp
    partners/partner_sublist.cpp
    shell/heartbeat.cpp
    shell/ini_button_manager.cpp
    shell/wire_items_sub.cpp
)

# The window libraries: the folders whose lumaro_library() is not RULES.
file(GLOB_RECURSE _lists RELATIVE ${SRC} ${SRC}/*/CMakeLists.txt)
set(_lib_folders "")
set(_window_folders "")
foreach(_list IN LISTS _lists)
  get_filename_component(_folder "${_list}" DIRECTORY)
  file(READ ${SRC}/${_list} _text)
  string(REGEX MATCH "lumaro_library\\(([^)]*)\\)" _call "${_text}")
  if(NOT _call)
    continue()
  endif()
  string(REGEX REPLACE "#[^\n]*" "" _args "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" _args "${_args}")
  list(FILTER _args EXCLUDE REGEX "^$")
  list(GET _args 0 _name)
  set(_name_of_${_folder} ${_name})
  list(APPEND _lib_folders "${_folder}")
  if(NOT "RULES" IN_LIST _args)
    list(APPEND _window_folders "${_folder}")
  endif()
endforeach()

file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.hpp ${SRC}/*.cpp)
set(_wrong "")
set(_holding "")
foreach(_file IN LISTS _files)
  # the library a file belongs to: the nearest folder holding one
  get_filename_component(_dir "${_file}" DIRECTORY)
  while(NOT _dir STREQUAL "" AND NOT "${_dir}" IN_LIST _lib_folders)
    get_filename_component(_dir "${_dir}" DIRECTORY)
  endwhile()
  if(_dir STREQUAL "" OR NOT "${_dir}" IN_LIST _window_folders)
    continue()
  endif()
  file(STRINGS ${SRC}/${_file} _lines)
  set(_n 0)
  foreach(_line IN LISTS _lines)
    string(TOLOWER "${_line}" _line)
    if(_line MATCHES "\"([^\"]*[^a-z_\"])?(select|insert into|delete from|update [a-z_0-9.]+ set)([^a-z_]|$)")
      math(EXPR _n "${_n} + 1")
    endif()
  endforeach()
  if(_n EQUAL 0)
    continue()
  endif()
  list(APPEND _holding ${_file})
  if(NOT (ALLOWLIST AND _file IN_LIST _allowed))
    string(APPEND _wrong "  ${_file} (window library ${_name_of_${_dir}}) holds SQL text on ${_n} lines: move it to the rules library\n")
  endif()
endforeach()
lumaro_wall_end(check_window_sql "SQL text in window libraries" "holds no SQL text any more"
                "SQL text in window libraries" FOUND ${_holding} ALLOWED ${_allowed} WRONG "${_wrong}")
