orvella_add_test(embedded_tests ${CMAKE_CURRENT_LIST_DIR}/embedded_lookup_test.cpp)
