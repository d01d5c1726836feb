# The real-app tests (Xvfb, private D-Bus session with its own keyring, the CCP
# simulator, WebKitWebDriver); they need the built app, so only when it is part
# of the build. The sign-in flows run only when the build is configured against
# the simulator (as scripts/test.sh configures build/test).
if(ORVELLA_BUILD_APP)
  add_test(NAME app_e2e COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-app-tests.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(app_e2e PROPERTIES LABELS e2e TIMEOUT 1800 RUN_SERIAL TRUE)
endif()
