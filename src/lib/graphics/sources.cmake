if(NOT WIN32)
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gpu_presence_linux.cpp)
endif()
