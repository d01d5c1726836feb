# The Windows single-instance guard (Linux: GtkApplication, covered by the
# real-app tests).
if(NOT WIN32)
  return()
endif()
add_executable(instance_probe ${CMAKE_CURRENT_LIST_DIR}/instance_probe.cpp)
target_link_libraries(instance_probe PRIVATE orvella_host)
orvella_add_test(instance_tests
  ${CMAKE_CURRENT_LIST_DIR}/single_instance_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../bridge/bridge_process_windows.cpp)
add_dependencies(instance_tests instance_probe)
target_compile_definitions(instance_tests PRIVATE ORVELLA_INSTANCE_PROBE="$<TARGET_FILE:instance_probe>")
target_link_libraries(instance_tests PRIVATE psapi)
