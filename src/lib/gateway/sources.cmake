target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/esi_gateway.cpp
  ${CMAKE_CURRENT_LIST_DIR}/esi_path_allow_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gateway_response.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gzip_decoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_loop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/response_headers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zkill_gateway.cpp)
