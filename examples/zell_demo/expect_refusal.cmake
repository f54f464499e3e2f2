# Runs PROGRAM (through EMULATOR, when set) with the |-separated ARGS and
# checks that it refuses as a user sees it: exit code 1, and one line on
# the error output that matches REASON. Lines of the foundation's log
# ("[pid:tid:LEVEL:file(line)] ...") are left out: under wine without a
# display the GL layer logs that it has no WGL display.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${args}
                RESULT_VARIABLE result
                OUTPUT_QUIET
                ERROR_VARIABLE errors
                TIMEOUT 60)
if(NOT result STREQUAL "1")
  message(FATAL_ERROR "exit code ${result}, not 1; error output:\n${errors}")
endif()
string(REPLACE "\r\n" "\n" text "\n${errors}")
string(REGEX REPLACE "\n\\[[0-9]+:[0-9]+:[A-Z]+:[^ \n]*\\] [^\n]*" "" text "${text}")
string(STRIP "${text}" line)
if(line STREQUAL "" OR line MATCHES "\n")
  message(FATAL_ERROR "not one line:\n${errors}")
endif()
if(NOT line MATCHES "${REASON}")
  message(FATAL_ERROR "'${line}' does not say '${REASON}'")
endif()
