# Runs PROGRAM (through EMULATOR) for three frames into OUT and checks them
# against the frames in REFERENCE, which another build of the program wrote;
# says it is skipped when there are none.
if(NOT EXISTS "${REFERENCE}/frame_0.png")
  message("skipped: no Linux frames in ${REFERENCE} (build and test the ci preset first)")
  return()
endif()
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --out=${OUT} --frames=3 --verify
                        --reference=${REFERENCE}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zell_demo ended with ${result}")
endif()
