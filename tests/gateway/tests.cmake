# The same tests for libcurl on Linux and WinHTTP on Windows: both must answer
# alike. The scripted server runs in the test process on either.
orvella_add_test(gateway_tests
  ${CMAKE_CURRENT_LIST_DIR}/esi_gateway_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/esi_path_allow_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_http_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/redirect_hops_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_loop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gzip_decoding_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proxy_settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_agent_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zkill_gateway_test.cpp
  ${orvella_test_socket})
