# Debian's hardening flags for every target, as a Debian package build gets
# them: dpkg-buildflags with hardening=+all gives FORTIFY (CPPFLAGS), the
# strong stack protector and format checks (CXXFLAGS), full RELRO with
# immediate binding (LDFLAGS); executables are position independent. The
# build type keeps its own -O and -g.
find_program(ORVELLA_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ORVELLA_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags (package dpkg-dev) is needed for the hardening flags; "
                      "install it or configure with -DORVELLA_HARDENING=OFF")
endif()

foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${ORVELLA_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g[0-9]*|O[0-9gs]?|ffile-prefix-map=.*)$")
  set(orvella_hardening_${kind} ${flags})
endforeach()

# FORTIFY needs optimisation; an unoptimised build would only warn about it.
set(orvella_optimised "$<NOT:$<CONFIG:Debug>>")
foreach(flag IN LISTS orvella_hardening_CPPFLAGS)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options("$<${orvella_optimised}:${flag}>")
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_compile_options(${orvella_hardening_CXXFLAGS})
add_link_options(${orvella_hardening_LDFLAGS})

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
message(STATUS "Hardening: ${orvella_hardening_CPPFLAGS} ${orvella_hardening_CXXFLAGS} ${orvella_hardening_LDFLAGS} (dpkg-buildflags, hardening=+all)")
