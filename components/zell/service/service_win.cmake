# The service's Windows parts (included once service_core and service are
# declared): the GDI window system behind the software output devices'
# seam, and the GPU platform queries that Windows answers (DXGI adapters,
# Direct3D 12, the Vulkan loader's version). Its tests make real windows or
# ask wine's graphics stack, so they run under wine on an X display of their
# own (scripts/wine-x-run.sh starts Xvfb and ends it with the wine session).
target_link_libraries(service_core PRIVATE gdi32 msimg32 user32 dxgi ole32 oleaut32)
if(TARGET service_core_unittests)
  target_link_libraries(service_core_unittests PRIVATE gdi32 user32 dxgi d3d12)
  set_property(TARGET service_core_unittests PROPERTY
               CROSSCOMPILING_EMULATOR "${NV_SOURCE_ROOT}/scripts/wine-x-run.sh")
  # The GL suites (the GL output device, the GPU output surface on GL, the
  # GPU service's contexts, NV12 capture through GL textures) draw on the GL
  # layer's WGL display, which wine's desktop on that X display gives. The
  # windows live in a wine virtual desktop, whose mode has the refresh rate
  # that the software output surface times its frames on.
  set_tests_properties(service_core_unittests PROPERTIES ENVIRONMENT
                       "NV_WINE_X_DESKTOP=1280x1024")
endif()

# service.dll exports what the Linux build's libservice.so exports, but for
# the names service_win.exports lists. The Linux library comes from the ci
# preset's tree (scripts/test.sh builds it first); without it the test is
# skipped.
if(NV_BUILD_TESTS)
  set(NV_LINUX_SERVICE_LIBRARY "${NV_SOURCE_ROOT}/out/ci/components/zell/service/libservice.so"
      CACHE FILEPATH "The Linux service library whose exports service.dll must match")
  find_program(NV_HOST_NM nm REQUIRED)
  add_test(NAME service_export_set
           COMMAND "${Python3_EXECUTABLE}" "${NV_SOURCE_ROOT}/tools/export_set/check_export_set.py"
                   --nm "${CMAKE_NM}" --objdump "${CMAKE_OBJDUMP}"
                   --reference "${NV_LINUX_SERVICE_LIBRARY}" --reference-nm "${NV_HOST_NM}"
                   "$<TARGET_FILE:service>" "${CMAKE_CURRENT_SOURCE_DIR}/service_win.exports")
  set_tests_properties(service_export_set PROPERTIES SKIP_RETURN_CODE 77)
endif()
