if(NOT WIN32)
  orvella_add_test(graphics_tests ${CMAKE_CURRENT_LIST_DIR}/gpu_presence_test.cpp)
endif()
