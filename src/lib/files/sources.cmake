target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/saved_files.cpp)
if(WIN32)
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/new_file_windows.cpp)
else()
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/new_file_posix.cpp)
endif()
