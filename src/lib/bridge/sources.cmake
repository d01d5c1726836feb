target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bounded_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_arguments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_dispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pilot_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worker_pool.cpp)
