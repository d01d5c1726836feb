# Run with `cmake -P`: the values ORVELLA_CONTACT accepts and refuses.
include(${CMAKE_CURRENT_LIST_DIR}/../../src/lib/config/contact_setting.cmake)

set(accepted "" "https://orvella.example/contact" "http://example.org" "https://example.org:8443/a/b?c=d&e=f#g"
             "dev@example.org" "first.last+orvella@mail.example.co.uk")
set(refused "example.org" "ftp://example.org" "https://example.org/a b" "https://example.org/(x)"
            "https://example.org/\"x" "dev@localhost" "dev @example.org" "javascript:alert(1)")
# Control characters and line breaks would split the header line.
string(ASCII 13 cr)
string(ASCII 10 lf)
string(ASCII 9 tab)
list(APPEND refused "https://example.org/${cr}${lf}X-Injected: 1" "dev@example.org${lf}" "https://example.org/${tab}x")
string(REPEAT "a" 190 long)
list(APPEND refused "https://${long}.example")

set(failures 0)
foreach(value IN LISTS accepted)
  orvella_check_contact("${value}" error)
  if(error)
    message(SEND_ERROR "refused \"${value}\": ${error}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
foreach(value IN LISTS refused)
  orvella_check_contact("${value}" error)
  if(NOT error)
    message(SEND_ERROR "accepted \"${value}\"")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} ORVELLA_CONTACT case(s) wrong")
endif()
