target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/open_url_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url_scope.cpp)
if(WIN32)
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_url_opener.cpp)
else()
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xdg_url_opener.cpp)
endif()
