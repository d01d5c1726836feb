orvella_add_test(files_tests
  ${CMAKE_CURRENT_LIST_DIR}/saved_files_test.cpp)
