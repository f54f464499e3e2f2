# network_object_module(<name> <export macro> <export header> <export define>
#                       <add_wirram_module arguments>): a module whose
# generated code a deliverable carries and exports. The code is the object
# library <name>_objects, marked with the export macro; <name> is the static
# library that links it, for tests and the other modules, and carries the
# module's files and typemaps, so modules may import it by either name.
# Hand-written traits added to <name> stay hidden.
function(network_object_module NAME MACRO HEADER DEFINE)
  add_wirram_module(NAME ${NAME}_objects ${ARGN}
    EXPORT_MACRO ${MACRO} EXPORT_HEADER ${HEADER} EXPORT_DEFINE ${DEFINE})
  add_library(${NAME} STATIC)
  target_link_libraries(${NAME} PUBLIC ${NAME}_objects)
  if(WIN32)
    # Whoever links the static library has the code in its own module, so
    # its declarations must not name a DLL import (as COMPONENT_BUILD would
    # make them).
    target_compile_definitions(${NAME} INTERFACE ${DEFINE})
  endif()
  foreach(property IN ITEMS NV_WIRRAM_ALL_FILES NV_WIRRAM_TYPEMAPS)
    get_target_property(value ${NAME}_objects ${property})
    set_target_properties(${NAME} PROPERTIES ${property} "${value}")
  endforeach()
endfunction()

# network_value_module(NAME <name> <add_wirram_module arguments>): a network
# value module the service carries and exports, under the network modules'
# export macro.
function(network_value_module)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  network_object_module(${ARG_NAME} NETWORK_WIRRAM_EXPORT
    services/network/public/wirram/network_wirram_export.h NETWORK_WIRRAM_IMPLEMENTATION
    ${ARG_UNPARSED_ARGUMENTS})
endfunction()
