# Writes the AppStream metainfo from its template. Screenshots are listed only
# when a web address is given where packaging/linux/screenshots is published:
# software centres fetch them over the web, and AppStream takes no local path.
#
# Used by packaging/CMakeLists.txt, and as a script by the package tests:
#   cmake -DOUTPUT=<file> -DVERSION=<x.y.z> [-DSCREENSHOT_BASE_URL=<https://…>] -P write-metainfo.cmake
set(ORVELLA_METAINFO_DIR ${CMAKE_CURRENT_LIST_DIR})

function(orvella_write_metainfo output version screenshot_base_url)
  # file name | caption
  set(shots
    "settings.png|SETTINGS: pilots connected through EVE SSO, preferences and the welcome tour"
    "routes.png|ROUTES: a stargate route with recent ship and pod losses along the way")
  set(ORVELLA_METAINFO_SCREENSHOTS "")
  if(screenshot_base_url)
    string(REGEX REPLACE "/+$" "" base "${screenshot_base_url}")
    string(APPEND ORVELLA_METAINFO_SCREENSHOTS "  <screenshots>\n")
    set(type " type=\"default\"")
    foreach(shot IN LISTS shots)
      string(REPLACE "|" ";" parts "${shot}")
      list(GET parts 0 file)
      list(GET parts 1 caption)
      string(APPEND ORVELLA_METAINFO_SCREENSHOTS
        "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
        "      <image type=\"source\" width=\"1440\" height=\"900\">${base}/${file}</image>\n    </screenshot>\n")
      set(type "")
    endforeach()
    string(APPEND ORVELLA_METAINFO_SCREENSHOTS "  </screenshots>\n")
  endif()
  set(ORVELLA_VERSION "${version}")
  configure_file(${ORVELLA_METAINFO_DIR}/com.orvella.companion.metainfo.xml.in ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED SCREENSHOT_BASE_URL)
    set(SCREENSHOT_BASE_URL "")
  endif()
  orvella_write_metainfo("${OUTPUT}" "${VERSION}" "${SCREENSHOT_BASE_URL}")
endif()
