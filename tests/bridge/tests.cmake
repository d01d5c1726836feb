if(WIN32)
  set(bridge_process ${CMAKE_CURRENT_LIST_DIR}/bridge_process_windows.cpp)
else()
  set(bridge_process ${CMAKE_CURRENT_LIST_DIR}/bridge_process_posix.cpp)
endif()

orvella_add_test(bridge_tests
  ${bridge_process}
  ${CMAKE_CURRENT_LIST_DIR}/bridge_runner_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_arguments_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_dispatcher_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../gateway/local_http_server.cpp
  ${orvella_test_socket})
# The runner tests start the real orvella-bridge.
add_dependencies(bridge_tests orvella-bridge)
target_compile_definitions(bridge_tests PRIVATE ORVELLA_BRIDGE_BINARY="$<TARGET_FILE:orvella-bridge>")
if(WIN32)
  target_link_libraries(bridge_tests PRIVATE psapi)
endif()

# One table of JSON-lines cases, run against this platform's orvella-bridge
# with the CCP simulator and the real credential store: a private keyring on
# Linux, Wine's Credential Manager on Windows (ctest runs inside
# scripts/with-wine.sh there).
find_program(ORVELLA_NODE node)
if(ORVELLA_NODE)
  set(bridge_cases ${CMAKE_CURRENT_LIST_DIR}/run-bridge-cases.mjs)
  if(WIN32)
    add_test(NAME bridge.cases
             COMMAND ${ORVELLA_NODE} ${bridge_cases} ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:orvella-bridge>)
  else()
    add_test(NAME bridge.cases
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-keyring.sh ${ORVELLA_NODE} ${bridge_cases} $<TARGET_FILE:orvella-bridge>)
  endif()
  set_tests_properties(bridge.cases PROPERTIES TIMEOUT 120)
endif()

if(WIN32)
  return()
endif()

# The runner with the real vault, inside a private D-Bus session with a
# throwaway gnome-keyring (registered directly so it never runs without one).
add_executable(bridge_keyring_tests
  ${CMAKE_CURRENT_LIST_DIR}/bridge_keyring_test.cpp
  ${bridge_process})
target_link_libraries(bridge_keyring_tests PRIVATE orvella_host GTest::gtest GTest::gtest_main)
add_dependencies(bridge_keyring_tests orvella-bridge)
target_compile_definitions(bridge_keyring_tests PRIVATE ORVELLA_BRIDGE_BINARY="$<TARGET_FILE:orvella-bridge>")
add_test(NAME bridge.keyring_roundtrip
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-keyring.sh $<TARGET_FILE:bridge_keyring_tests>)
set_tests_properties(bridge.keyring_roundtrip PROPERTIES TIMEOUT 120 FAIL_REGULAR_EXPRESSION "SKIPPED")
