# The cases every vault must pass (vault_cases.cpp) run beside each platform's own.
if(WIN32)
  # Windows Credential Manager: under Wine each run has a throw-away prefix.
  orvella_add_test(credential_manager_vault_tests
    ${CMAKE_CURRENT_LIST_DIR}/credential_manager_vault_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vault_cases.cpp)
  target_link_libraries(credential_manager_vault_tests PRIVATE advapi32)
  return()
endif()

# The vault tests need a real Secret Service: each ctest entry starts a private
# D-Bus session with a throwaway gnome-keyring (scripts/with-keyring.sh).
set(with_keyring ${PROJECT_SOURCE_DIR}/scripts/with-keyring.sh)

add_executable(vault_tests ${CMAKE_CURRENT_LIST_DIR}/keyring_vault_test.cpp ${CMAKE_CURRENT_LIST_DIR}/vault_cases.cpp)
target_link_libraries(vault_tests PRIVATE orvella_host GTest::gtest GTest::gtest_main)
add_test(NAME vault.keyring
         COMMAND ${with_keyring} $<TARGET_FILE:vault_tests> --gtest_filter=-*LockedKeyring*)
# Locking cannot be undone headless, so this one gets a keyring of its own.
add_test(NAME vault.locked_keyring
         COMMAND ${with_keyring} $<TARGET_FILE:vault_tests> --gtest_filter=*LockedKeyring*)
set_tests_properties(vault.keyring vault.locked_keyring PROPERTIES TIMEOUT 120 FAIL_REGULAR_EXPRESSION "SKIPPED")

add_executable(vault_no_service_tests ${CMAKE_CURRENT_LIST_DIR}/no_secret_service_test.cpp)
target_link_libraries(vault_no_service_tests PRIVATE orvella_host GTest::gtest GTest::gtest_main)
add_test(NAME vault.no_session_bus COMMAND vault_no_service_tests)
set_tests_properties(vault.no_session_bus PROPERTIES
  ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:;ORVELLA_EXPECT_NO_SECRET_SERVICE=1")
add_test(NAME vault.bus_without_keyring
         COMMAND dbus-run-session --config-file=${CMAKE_CURRENT_LIST_DIR}/bus-without-services.conf
                 -- $<TARGET_FILE:vault_no_service_tests>)
set_tests_properties(vault.bus_without_keyring PROPERTIES ENVIRONMENT "ORVELLA_EXPECT_NO_SECRET_SERVICE=1")
set_tests_properties(vault.no_session_bus vault.bus_without_keyring PROPERTIES
  TIMEOUT 60 FAIL_REGULAR_EXPRESSION "SKIPPED")
