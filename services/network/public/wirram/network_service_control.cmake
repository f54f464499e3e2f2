# Oblivious HTTP requests, proxy lookup answers and the network service's
# control interface with its parameters. Included at the end of the
# top-level list, once the URL loading and network context modules exist.
set(nsc_dir "${CMAKE_CURRENT_LIST_DIR}")
set(nsc_cpp "${CMAKE_CURRENT_LIST_DIR}/../cpp")

# The oblivious HTTP and proxy lookup module is declared with the network
# context module, which carries its request.

# The network service's control interface and its parameters; the network
# contexts it creates travel with their own parameters.
network_service_module(network_service_wirram
  SOURCES "${nsc_dir}/network_service.wirram"
  IMPORTS network_context_wirram_objects network_service_values_wirram_objects
          network_host_resolver_wirram_objects network_net_log_wirram_objects
          network_url_response_head_wirram network_first_party_sets_wirram network_cors_pin_wirram
          network_enums_wirram network_param_wirram url_origin_wirram
          zell_privileged_support_wirram_objects wirra_base_byte_string_wirram wirra_base_file_wirram
          wirra_base_memory_pressure_level_wirram wirra_base_read_only_buffer_wirram
          wirra_base_time_wirram wirra_base_values_wirram)
target_link_libraries(network_service_wirram PUBLIC network_context_wirram)

add_wirram_test(network_service_wirram_unittests
  SOURCES "${nsc_cpp}/network_service_params_unittest.cc" "${nsc_cpp}/network_service_wirram_unittest.cc"
  DEPS network_service_wirram platform_base_test_support)

# The network service's message fuzz target and its seed writer also feed
# these interfaces.
foreach(target IN ITEMS network_service_messages_fuzzer network_service_fuzz_seeds)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE network_service_wirram network_oblivious_http_wirram)
  endif()
endforeach()
