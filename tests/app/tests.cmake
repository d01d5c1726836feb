# The app's own pieces that run without a window: page calls are read with
# JavaScriptCore alone, reply texts kept with GLib.
if(ORVELLA_BUILD_APP)
  orvella_add_test(app_tests
    ${CMAKE_CURRENT_LIST_DIR}/page_message_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reply_texts_test.cpp
    ${PROJECT_SOURCE_DIR}/src/lib/app/page_message.cpp
    ${PROJECT_SOURCE_DIR}/src/lib/app/reply_texts.cpp)
  target_link_libraries(app_tests PRIVATE PkgConfig::WEBKIT)
endif()
