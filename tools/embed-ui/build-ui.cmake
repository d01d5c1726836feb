# Builds the UI into ORVELLA_UI_OUT_DIR (cmake -P). Installs the UI's npm
# packages first only when they are missing, so parallel builds never wipe them.
foreach(required NPM UI_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "build-ui.cmake needs -D${required}=...")
  endif()
endforeach()

if(NOT EXISTS "${UI_DIR}/node_modules")
  message(STATUS "Installing the UI's npm packages (npm ci)")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${UI_DIR}")
  endif()
endif()

execute_process(COMMAND "${NPM}" run build WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The UI build (npm run build in ${UI_DIR}) failed")
endif()
