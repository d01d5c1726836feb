orvella_add_test(listener_tests
  ${CMAKE_CURRENT_LIST_DIR}/callback_request_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loopback_socket_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_listener_test.cpp
  ${orvella_test_socket})
