orvella_add_test(opener_tests ${CMAKE_CURRENT_LIST_DIR}/open_url_test.cpp)
