# orvella-bridge: not installed; used by tests and for diagnostics.
add_executable(orvella-bridge
  ${CMAKE_CURRENT_LIST_DIR}/bridge_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ordered_replies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/queue_main_thread.cpp)
if(WIN32)
  target_sources(orvella-bridge PRIVATE ${CMAKE_CURRENT_LIST_DIR}/process_setup_windows.cpp)
else()
  target_sources(orvella-bridge PRIVATE ${CMAKE_CURRENT_LIST_DIR}/process_setup_posix.cpp)
endif()
target_link_libraries(orvella-bridge PRIVATE orvella_host)
