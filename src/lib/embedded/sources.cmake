# Lookup and decompression only: no GTK, so the host tests can use it. The
# generated table of UI files is compiled into the app (lib/app/sources.cmake).
target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/embedded_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brotli_decode.cpp)
