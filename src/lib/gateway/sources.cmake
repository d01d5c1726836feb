target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/body_buffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/esi_gateway.cpp
  ${CMAKE_CURRENT_LIST_DIR}/esi_path_allow_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gateway_response.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gzip_decoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/proxy_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/redirect_hops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/response_headers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_answer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_agent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zkill_gateway.cpp)
# The HTTP client (libcurl on Linux, WinHTTP on Windows, behind transfer_loop.h)
# and the platform named in the identification: one file per platform.
if(WIN32)
  target_sources(orvella_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/platform_name_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transfer_loop_winhttp.cpp)
else()
  target_sources(orvella_host PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/platform_name_linux.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transfer_loop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transfer_memory.cpp)
endif()
