target_sources(orvella_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/access_token_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/base64url.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_web_key_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sso_metadata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_keeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_response.cpp)
# The RS256 check comes from the platform's crypto library: OpenSSL (libcurl's
# TLS library) on Linux, CNG on Windows.
if(WIN32)
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/rs256_signature_windows.cpp)
else()
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/rs256_signature_openssl.cpp)
endif()
