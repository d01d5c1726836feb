target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/saved_files.cpp)
