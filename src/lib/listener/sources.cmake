target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/callback_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listener_attempt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loopback_socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_callback_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_listener.cpp)
# The socket calls, one file per platform (loopback_socket_calls.h).
if(WIN32)
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/loopback_socket_windows.cpp)
else()
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/loopback_socket_posix.cpp)
endif()
