target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/platform_vault.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_service_vault.cpp)
