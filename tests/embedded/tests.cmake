if(WIN32)
  return()  # the embedded UI table belongs to the window, which Windows does not have yet
endif()
orvella_add_test(embedded_tests ${CMAKE_CURRENT_LIST_DIR}/embedded_lookup_test.cpp)
