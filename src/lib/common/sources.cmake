target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/secure_wipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_text.cpp)
if(WIN32)
  target_sources(orvella_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/open_file_limit_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secure_wipe_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wide_text_windows.cpp)
else()
  target_sources(orvella_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/open_file_limit_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/secure_wipe_posix.cpp)
endif()
