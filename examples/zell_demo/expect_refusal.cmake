# Runs PROGRAM (through EMULATOR, when set) with the |-separated ARGS and
# checks that it refuses as a user sees it: exit code 1, and one line on
# the error output that matches REASON.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${args}
                RESULT_VARIABLE result
                OUTPUT_QUIET
                ERROR_VARIABLE errors
                TIMEOUT 60)
string(REGEX REPLACE "\r?\n$" "" line "${errors}")
if(NOT result STREQUAL "1")
  message(FATAL_ERROR "exit code ${result}, not 1; error output:\n${errors}")
endif()
if(line MATCHES "\n")
  message(FATAL_ERROR "more than one line:\n${errors}")
endif()
if(NOT line MATCHES "${REASON}")
  message(FATAL_ERROR "'${line}' does not say '${REASON}'")
endif()
