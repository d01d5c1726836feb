# The link rules are the same everywhere; each platform's opener has its own tests.
if(WIN32)
  orvella_add_test(opener_tests ${CMAKE_CURRENT_LIST_DIR}/open_url_test.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/shell_url_opener_test.cpp)
else()
  orvella_add_test(opener_tests ${CMAKE_CURRENT_LIST_DIR}/open_url_test.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/xdg_url_opener_test.cpp)
endif()
