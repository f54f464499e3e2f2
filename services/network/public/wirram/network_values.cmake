# network_value_module(NAME <name> <add_wirram_module arguments>): a network
# value module whose generated code the service carries and exports. The
# code is the object library <name>_objects, marked with the network
# modules' export macro; <name> is the static library that links it, for
# tests and the other modules, and carries the module's files and typemaps,
# so modules import it by that name. Hand-written traits added to <name>
# stay hidden.
function(network_value_module)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  add_wirram_module(NAME ${ARG_NAME}_objects ${ARG_UNPARSED_ARGUMENTS}
    EXPORT_MACRO NETWORK_WIRRAM_EXPORT
    EXPORT_HEADER services/network/public/wirram/network_wirram_export.h
    EXPORT_DEFINE NETWORK_WIRRAM_IMPLEMENTATION)
  add_library(${ARG_NAME} STATIC)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_NAME}_objects)
  foreach(property IN ITEMS NV_WIRRAM_ALL_FILES NV_WIRRAM_TYPEMAPS)
    get_target_property(value ${ARG_NAME}_objects ${property})
    set_target_properties(${ARG_NAME} PROPERTIES ${property} "${value}")
  endforeach()
endfunction()
