# Configure-time checks of the build settings, run as CMake scripts.
add_test(NAME contact_setting_check
         COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/contact_setting_test.cmake)
