# Writes a response file for the link of a DLL that exports all its symbols:
# the standard library's template instances compiled into its objects are
# not exported. Every module has its own copy of the compiler's runtime, so
# a module that also exported them would clash with the runtime's own
# definitions in the modules that link it.
#   -DNM=<nm> -DOBJECTS=<objects separated by |> -DOUT=<response file>
string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND "${NM}" --defined-only --extern-only --format=just-symbols ${objects}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed")
endif()
string(REGEX MATCHALL "(^|\n)_ZZ?(N|NK|T[VIS]N?)?(St|Sa|Ss|Sb|9__gnu_cxx)[^\n]*" found "${symbols}")
set(excluded)
foreach(symbol IN LISTS found)
  string(STRIP "${symbol}" symbol)
  list(APPEND excluded "${symbol}")
endforeach()
list(REMOVE_DUPLICATES excluded)
if(excluded)
  list(JOIN excluded "," joined)
  file(WRITE "${OUT}" "-Xlinker --exclude-symbols -Xlinker ${joined}\n")
else()
  file(WRITE "${OUT}" "\n")
endif()
