# Runs CMD (a ;-list); passes when it exits with EXIT_CODE and its output matches MATCH (ctest alone would
# ignore the exit code once it matches output).
# FRESH_PROFILE, when given, is emptied first: a run that names no profile gets one of its own.
if(DEFINED FRESH_PROFILE)
  file(REMOVE_RECURSE "${FRESH_PROFILE}")
endif()
execute_process(COMMAND ${CMD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 77 AND NOT EXIT_CODE EQUAL 77)
  message("SKIPPED: the command cannot run here\n${out}${err}")  # see SKIP_REGULAR_EXPRESSION
  return()
endif()
if(NOT rc EQUAL ${EXIT_CODE})
  message(FATAL_ERROR "exit code ${rc}, wanted ${EXIT_CODE}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not match '${MATCH}':\n${out}${err}")
endif()
