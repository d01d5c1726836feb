target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/secret_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secure_wipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_text.cpp)
