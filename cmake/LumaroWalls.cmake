# What the build's wall checks (check_dm_instance, check_window_sql) share:
# the source folder, and how a check ends. Neither lets any file through.

# lumaro_wall_begin(<check>): a missing source folder fails.
macro(lumaro_wall_begin check)
  if(NOT IS_DIRECTORY "${SRC}")
    message(FATAL_ERROR "${check}: no source folder ${SRC}")
  endif()
endmacro()

# lumaro_wall_end(<check> <title> <what> FOUND <found...> WRONG <text>)
# Fails with <title> and the lines of WRONG; otherwise says that no file
# breaks the wall (<what>).
function(lumaro_wall_end check title what)
  cmake_parse_arguments(ARG "" "WRONG" "FOUND" ${ARGN})
  if(ARG_WRONG)
    message(FATAL_ERROR "${title}:\n${ARG_WRONG}")
  endif()
  message(STATUS "${check}: no ${what}")
endfunction()
