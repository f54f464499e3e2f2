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
endif()
