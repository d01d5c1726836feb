#pragma once
// What the loopback listener does with the bytes a browser sends: pure
// functions, so they can be tested and fuzzed without sockets.
#include <optional>
#include <string>
#include <string_view>

namespace orvella {

// Sent to every connection the listener accepts, whatever it asked for. No
// content length: closing the connection ends the body.
inline constexpr std::string_view kSsoAnswerPage =
    "HTTP/1.1 200 OK\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "Connection: close\r\n"
    "\r\n"
    "<!doctype html><title>ORVELLA connected</title><body style=\"font-family:system-ui;"
    "background:#10141d;color:#e9f8f8;padding:3rem\"><h1>Connection received</h1>"
    "<p>You can return to ORVELLA.</p></body>";

// The redirect URI registered with EVE SSO is on this origin.
inline constexpr std::string_view kSsoReturnOrigin = "http://localhost:8765";

// Unicode White_Space, the set a request line is split on.
bool isUnicodeWhitespace(char32_t c);

// The request target (second whitespace-separated token) of the request bytes,
// decoded leniently as UTF-8; empty when there are fewer than two tokens.
std::string requestTargetOf(std::string_view requestBytes);

// The return URL to keep for a target, or nothing when the target is not the
// sign-in return (it must begin with "/callback").
std::optional<std::string> callbackUrlFor(std::string_view target);

}  // namespace orvella
