# The host's layers, checked on the include lines of src/lib:
#   cmake -DLIB_DIR=<path to src/lib> -P check_host_layers.cmake
# `bridge` and `app` sit on top of the subsystems: a subsystem (every other
# folder) never includes them. `common` sits below everything and includes
# nothing of ours but itself. Every violation is listed; any one fails.
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${LIB_DIR}")
  message(FATAL_ERROR "LIB_DIR must name the host's src/lib folder")
endif()

file(GLOB areas LIST_DIRECTORIES true RELATIVE "${LIB_DIR}" "${LIB_DIR}/*")
list(FILTER areas EXCLUDE REGEX "\\.")
set(upper_areas bridge app)

file(GLOB_RECURSE files RELATIVE "${LIB_DIR}" "${LIB_DIR}/*.h" "${LIB_DIR}/*.hpp" "${LIB_DIR}/*.cpp" "${LIB_DIR}/*.in")
set(violations 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" area "${file}")
  if(area IN_LIST upper_areas)
    continue()
  endif()
  file(STRINGS "${LIB_DIR}/${file}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS include_lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" header_area "${header}")
    if(NOT header MATCHES "/" OR NOT header_area IN_LIST areas)
      continue()  # a system or library header
    endif()
    if(header_area IN_LIST upper_areas)
      message("src/lib/${file} includes ${header}: a subsystem never includes the bridge or the app.")
      math(EXPR violations "${violations} + 1")
    elseif(area STREQUAL "common" AND NOT header_area STREQUAL "common")
      message("src/lib/${file} includes ${header}: common includes nothing but common.")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross the host's layers (see above).")
endif()
message("The host's layers hold: ${LIB_DIR}")
