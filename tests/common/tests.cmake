orvella_add_test(common_tests
  ${CMAKE_CURRENT_LIST_DIR}/secure_wipe_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_text_test.cpp)
