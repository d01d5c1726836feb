if(WIN32)
  return()  # the include check is the same on every platform: the Linux build runs it
endif()
# The include lines of src/lib keep to the host's layers.
set(layer_check ${CMAKE_CURRENT_LIST_DIR}/check_host_layers.cmake)
add_test(NAME host_layers COMMAND ${CMAKE_COMMAND} -DLIB_DIR=${PROJECT_SOURCE_DIR}/src/lib -P ${layer_check})
# The check itself, on a small tree holding two violations beside allowed
# includes: it names both and fails.
add_test(NAME host_layers.catch_violations
         COMMAND ${CMAKE_COMMAND} -DLIB_DIR=${CMAKE_CURRENT_LIST_DIR}/violation/lib -P ${layer_check})
set_tests_properties(host_layers.catch_violations PROPERTIES
  PASS_REGULAR_EXPRESSION
  "common/reads_vault.h includes vault/platform_vault.h: common includes nothing but common.*gateway/reads_bridge.h includes bridge/command_outcome.h: a subsystem never includes the bridge or the app.*2 include\\(s\\) cross")
