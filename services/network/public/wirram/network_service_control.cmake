# Oblivious HTTP requests, proxy lookup answers and the network service's
# control interface with its parameters. Included at the end of the
# top-level list, once the URL loading and network context modules exist.
set(nsc_dir "${CMAKE_CURRENT_LIST_DIR}")
set(nsc_cpp "${CMAKE_CURRENT_LIST_DIR}/../cpp")

# Oblivious HTTP requests with their client, and the proxy lookup client
# (its proxy information travels as net::ProxyInfo).
network_service_module(network_oblivious_http_wirram
  SOURCES "${nsc_dir}/oblivious_http_request.wirram" "${nsc_dir}/proxy_lookup_client.wirram"
  IMPORTS zell_privileged_support_wirram_objects network_param_wirram network_enums_wirram
          network_url_response_head_wirram)

add_wirram_test(network_oblivious_http_wirram_unittests
  SOURCES "${nsc_cpp}/oblivious_http_wirram_unittest.cc"
  DEPS network_oblivious_http_wirram platform_base_test_support)
