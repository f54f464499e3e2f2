# The network context module (its parameters, call records, client
# interfaces and the interface that drives it) and the URL loader factory.
# Included at the end of the top-level list, once every module it imports
# is declared.
set(nctx_dir "${CMAKE_CURRENT_LIST_DIR}")

# Oblivious HTTP requests with their client, and the proxy lookup client
# (its proxy information travels as net::ProxyInfo). Declared first: the
# network context carries the request.
network_service_module(network_oblivious_http_wirram
  SOURCES "${nctx_dir}/oblivious_http_request.wirram" "${nctx_dir}/proxy_lookup_client.wirram"
  IMPORTS zell_privileged_support_wirram_objects network_param_wirram network_enums_wirram
          network_url_response_head_wirram)

add_wirram_test(network_oblivious_http_wirram_unittests
  SOURCES "${nctx_dir}/../cpp/oblivious_http_wirram_unittest.cc"
  DEPS network_oblivious_http_wirram platform_base_test_support)
# The URL record's traits come with the cookie modules, which the service
# carries with this module (same export macro). Its writers refuse arrays
# above their limits.
add_wirram_module(NAME network_context_wirram_objects REFUSE_OVERSIZED_ARRAYS
  SOURCES "${nctx_dir}/url_loader_factory.wirram" "${nctx_dir}/network_context.wirram"
  IMPORTS wirra_base_file_wirram wirra_base_file_path_wirram wirra_base_time_wirram
          wirra_base_unguessable_token_wirram wirra_base_values_wirram
          network_enums_wirram network_ip_address_wirram url_origin_wirram
          network_cookies_wirram_objects zell_privileged_support_wirram_objects
          network_url_request_wirram network_url_observers_wirram network_url_response_head_wirram
          network_proxy_config_wirram
          network_client_security_state_wirram network_isolation_keys_wirram network_param_wirram
          network_cors_pin_wirram network_first_party_sets_access_delegate_wirram
          network_sockets_wirram_objects network_host_resolver_wirram_objects
          network_cert_verifier_wirram_objects network_net_log_wirram_objects
          network_service_values_wirram_objects network_oblivious_http_wirram_objects
  ${nc_export})

add_library(network_context_wirram STATIC)
target_link_libraries(network_context_wirram PUBLIC network_context_wirram_objects
                      network_cookies_wirram network_url_response_head_wirram
                      network_proxy_config_wirram network_host_resolver_wirram
                      network_cert_verifier_wirram network_net_log_wirram
                      network_service_values_wirram network_oblivious_http_wirram)

add_wirram_test(network_context_wirram_unittests
  SOURCES "${nctx_dir}/../cpp/network_context_wirram_unittest.cc"
          "${nctx_dir}/../cpp/network_context_interface_wirram_unittest.cc"
          "${nctx_dir}/../cpp/network_context_fuzz_seeds_unittest.cc"
  DEPS network_context_wirram network_cookies_wirram platform_base_test_support
       platform_wirra_test_support)

# Validation and reading of the call records and client requests from any bytes.
add_fuzz_target(network_context_records_fuzzer
  SOURCE "${nctx_dir}/../cpp/network_context_records_fuzzer.cc"
  DEPS network_context_wirram platform_wirra_test_support)
# Messages of the 67 methods through a receiver, from any bytes.
add_fuzz_target(network_context_messages_fuzzer
  SOURCE "${nctx_dir}/../cpp/network_context_messages_fuzzer.cc"
  DEPS network_context_wirram network_cookies_wirram platform_wirra_test_support)
