# The desktop app: the UI build, its embedded file table, the window icons and
# the `orvella` executable. Only part of the build when ORVELLA_BUILD_APP is ON.
find_program(ORVELLA_NPM npm REQUIRED)
find_program(ORVELLA_GLIB_COMPILE_RESOURCES glib-compile-resources REQUIRED)

set(orvella_ui_dir ${PROJECT_SOURCE_DIR}/ui)
set(orvella_ui_out_dir ${CMAKE_BINARY_DIR}/ui-dist)
set(orvella_generated_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)

# --- UI build -------------------------------------------------------------
# Every UI source outside node_modules, the build output and the tests.
file(GLOB orvella_ui_top LIST_DIRECTORIES true ${orvella_ui_dir}/*)
set(orvella_ui_sources)
foreach(entry ${orvella_ui_top})
  get_filename_component(name ${entry} NAME)
  if(IS_DIRECTORY ${entry})
    if(NOT name MATCHES "^(node_modules|dist|\\..*)$")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS
        ${entry}/*.ts ${entry}/*.tsx ${entry}/*.css ${entry}/*.html ${entry}/*.json
        ${entry}/*.svg ${entry}/*.png ${entry}/*.woff2 ${entry}/*.woff)
      list(APPEND orvella_ui_sources ${found})
    endif()
  elseif(name MATCHES "\\.(ts|tsx|css|html|json)$")
    list(APPEND orvella_ui_sources ${entry})
  endif()
endforeach()
list(FILTER orvella_ui_sources EXCLUDE REGEX "\\.test\\.tsx?$")

# Build settings baked into the UI; rewritten only when they change, so a
# changed setting rebuilds the UI.
set(orvella_ui_settings ${CMAKE_BINARY_DIR}/ui-build-settings.txt)
file(CONFIGURE OUTPUT ${orvella_ui_settings} CONTENT
  "ORVELLA_SSO_BASE_URL=${ORVELLA_SSO_BASE_URL}\nORVELLA_IMAGE_BASE_URL=${ORVELLA_IMAGE_BASE_URL}\nORVELLA_ZKILL_BASE_URL=${ORVELLA_ZKILL_BASE_URL}\nORVELLA_SSO_CLIENT_ID=${ORVELLA_SSO_CLIENT_ID}\n")

set(orvella_ui_stamp ${CMAKE_BINARY_DIR}/ui-dist.stamp)
add_custom_command(
  OUTPUT ${orvella_ui_stamp}
  COMMAND ${CMAKE_COMMAND} -E env
    ORVELLA_UI_OUT_DIR=${orvella_ui_out_dir}
    ORVELLA_SSO_BASE_URL=${ORVELLA_SSO_BASE_URL}
    ORVELLA_IMAGE_BASE_URL=${ORVELLA_IMAGE_BASE_URL}
    ORVELLA_ZKILL_BASE_URL=${ORVELLA_ZKILL_BASE_URL}
    ORVELLA_SSO_CLIENT_ID=${ORVELLA_SSO_CLIENT_ID}
    ${CMAKE_COMMAND} -DNPM=${ORVELLA_NPM} -DUI_DIR=${orvella_ui_dir} -P ${PROJECT_SOURCE_DIR}/tools/embed-ui/build-ui.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${orvella_ui_stamp}
  DEPENDS ${orvella_ui_sources} ${orvella_ui_settings} ${PROJECT_SOURCE_DIR}/tools/embed-ui/build-ui.cmake
  COMMENT "Building the UI into ${orvella_ui_out_dir}"
  VERBATIM USES_TERMINAL)

# --- Embedded file table ----------------------------------------------------
add_executable(orvella-embed-ui ${PROJECT_SOURCE_DIR}/tools/embed-ui/embed_ui.cpp)
target_link_libraries(orvella-embed-ui PRIVATE PkgConfig::BROTLI)

# The generator rewrites the table only when its content changes; the stamp
# records that it ran.
set(orvella_ui_table ${orvella_generated_dir}/embedded/ui_files.cpp)
set(orvella_ui_table_stamp ${orvella_generated_dir}/embedded/ui_files.stamp)
add_custom_command(
  OUTPUT ${orvella_ui_table_stamp}
  BYPRODUCTS ${orvella_ui_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${orvella_generated_dir}/embedded
  COMMAND orvella-embed-ui ${orvella_ui_out_dir} ${orvella_ui_table}
  COMMAND ${CMAKE_COMMAND} -E touch ${orvella_ui_table_stamp}
  DEPENDS ${orvella_ui_stamp} orvella-embed-ui
  COMMENT "Embedding the UI files"
  VERBATIM)
add_custom_target(orvella_ui_table DEPENDS ${orvella_ui_table_stamp})

# --- Window icons (GResource) ----------------------------------------------
set(orvella_icon_dir ${PROJECT_SOURCE_DIR}/icons)
set(orvella_icon_resources ${orvella_generated_dir}/app/icon_resources.c)
add_custom_command(
  OUTPUT ${orvella_icon_resources}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${orvella_generated_dir}/app
  COMMAND ${ORVELLA_GLIB_COMPILE_RESOURCES} --sourcedir=${orvella_icon_dir} --generate-source
    --target=${orvella_icon_resources} ${orvella_icon_dir}/orvella.gresource.xml
  DEPENDS ${orvella_icon_dir}/orvella.gresource.xml ${orvella_icon_dir}/32x32.png ${orvella_icon_dir}/128x128.png
    ${orvella_icon_dir}/128x128@2x.png
  VERBATIM)

# --- App library and executable -------------------------------------------
add_library(orvella_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/app_origin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deep_links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glib_main_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_security_policy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reply_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_scheme_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_click_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/navigation_policy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/automation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_view_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_window_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gtk_save_dialog.cpp
  ${orvella_ui_table})
add_dependencies(orvella_app orvella_ui_table)
target_link_libraries(orvella_app PUBLIC orvella_host PkgConfig::GTK PkgConfig::WEBKIT)

# The resource file registers itself from a constructor, so it is linked into
# the executable directly rather than through the static library.
add_executable(orvella ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp ${orvella_icon_resources})
target_link_libraries(orvella PRIVATE orvella_app)
