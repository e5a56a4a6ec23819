# What the build's wall checks (check_dm_instance, check_window_sql) share:
# the source folder, and the list of files each still lets through. Such a
# list only shrinks: a listed file that no longer breaks the wall fails the
# check until it is taken off.

# lumaro_wall_begin(<check>): a missing source folder fails; the list holds
# unless -DALLOWLIST=OFF (the fixtures, which break a wall on purpose).
macro(lumaro_wall_begin check)
  if(NOT IS_DIRECTORY "${SRC}")
    message(FATAL_ERROR "${check}: no source folder ${SRC}")
  endif()
  if(NOT DEFINED ALLOWLIST)
    set(ALLOWLIST ON)
  endif()
endmacro()

# lumaro_wall_end(<check> <title> <mended> <what> <found...> ALLOWED <listed...> WRONG <text>)
# Fails with <title> and the lines of WRONG, adding one line for every listed
# file that is not among those found (<mended>: how it is said); otherwise
# says how many files (<what>) the list still lets through.
function(lumaro_wall_end check title mended what)
  cmake_parse_arguments(ARG "" "WRONG" "FOUND;ALLOWED" ${ARGN})
  set(_wrong "${ARG_WRONG}")
  if(ALLOWLIST)
    foreach(_file IN LISTS ARG_ALLOWED)
      if(NOT _file IN_LIST ARG_FOUND)
        string(APPEND _wrong "  ${_file} ${mended}: take it off the list in ${check}.cmake\n")
      endif()
    endforeach()
  endif()
  if(_wrong)
    message(FATAL_ERROR "${title}:\n${_wrong}")
  endif()
  list(LENGTH ARG_FOUND _n)
  if(_n EQUAL 0)
    message(STATUS "${check}: no ${what}")
  else()
    message(STATUS "${check}: ${what} only in the ${_n} listed files")
  endif()
endfunction()
