orvella_add_test(bridge_tests
  ${CMAKE_CURRENT_LIST_DIR}/bridge_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_runner_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_arguments_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_dispatcher_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../gateway/local_http_server.cpp)
# The runner tests start the real orvella-bridge.
add_dependencies(bridge_tests orvella-bridge)
target_compile_definitions(bridge_tests PRIVATE ORVELLA_BRIDGE_BINARY="$<TARGET_FILE:orvella-bridge>")
