orvella_add_test(sso_tests
  ${CMAKE_CURRENT_LIST_DIR}/access_token_check_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_sso.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_metadata_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_signer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_keeper_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_response_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../gateway/local_http_server.cpp)
