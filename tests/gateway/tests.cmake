orvella_add_test(gateway_tests
  ${CMAKE_CURRENT_LIST_DIR}/esi_gateway_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/esi_path_allow_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_http_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gzip_decoding_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zkill_gateway_test.cpp)
