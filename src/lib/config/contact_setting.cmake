# ORVELLA_CONTACT ends up inside a header line and a C++ string literal, so it
# may hold only what a web address or an e-mail address is made of: no
# spaces, quotes, backslashes, parentheses or control characters.
# orvella_check_contact(<value> <out-var>): <out-var> is empty when the value
# is fine, else the sentence that says why not.
function(orvella_check_contact value out_var)
  set(error "")
  string(LENGTH "${value}" length)
  if(length GREATER 200)
    set(error "ORVELLA_CONTACT is longer than 200 characters.")
  elseif(NOT value STREQUAL ""
         AND NOT value MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%+=&?#@!$*,;:-]*)?$"
         AND NOT value MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
    set(error "ORVELLA_CONTACT must be empty, a web address (https://example.org/contact) or an e-mail address (dev@example.org).")
  endif()
  set(${out_var} "${error}" PARENT_SCOPE)
endfunction()
