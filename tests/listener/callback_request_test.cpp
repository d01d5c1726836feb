#include "listener/callback_request.h"

#include <gtest/gtest.h>

namespace orvella {
namespace {

struct TargetCase {
  const char* name;
  std::string request;
  std::string target;
};

class RequestTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(RequestTarget, IsTheSecondWhitespaceToken) {
  EXPECT_EQ(requestTargetOf(GetParam().request), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTarget,
    testing::Values(
        TargetCase{"BrowserRequest", "GET /callback?code=a%20b&state=x HTTP/1.1\r\nHost: localhost:8765\r\n\r\n",
                   "/callback?code=a%20b&state=x"},
        TargetCase{"AnyMethod", "BREW /callback HTTP/1.1\r\n", "/callback"},
        TargetCase{"Empty", "", ""},
        TargetCase{"OnlyWhitespace", " \r\n\t ", ""},
        TargetCase{"MethodOnly", "GET", ""},
        TargetCase{"MethodThenLineBreak", "GET\r\n", ""},
        TargetCase{"MethodOnlyLineThenHeaders", "GET\r\nHost: x\r\n", "Host:"},
        TargetCase{"LeadingAndMixedWhitespace", "\r\n \tGET\x0B\x0C/x \t HTTP/1.1", "/x"},
        TargetCase{"NoBreakSpaceSplits", "GET\xC2\xA0/x\xE3\x80\x80tail", "/x"},
        TargetCase{"NonAsciiKept", "GET /callback?n=\xC3\xA9t\xC3\xA9 HTTP/1.1", "/callback?n=\xC3\xA9t\xC3\xA9"},
        TargetCase{"NulIsNotWhitespace", std::string("GET /a\0b HTTP", 13), std::string("/a\0b", 4)},
        // Invalid UTF-8: each maximal invalid subpart becomes one U+FFFD.
        TargetCase{"LoneContinuation", "GET /\x80x", "/\xEF\xBF\xBDx"},
        TargetCase{"OverlongSlash", "GET /\xC0\xAF", "/\xEF\xBF\xBD\xEF\xBF\xBD"},
        TargetCase{"TruncatedThreeByte", "GET /\xE2\x82 HTTP", "/\xEF\xBF\xBD"},
        TargetCase{"EncodedSurrogate", "GET /\xED\xA0\x80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        TargetCase{"AboveUnicode", "GET /\xF4\x90\x80\x80",
                   "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        TargetCase{"InvalidMethodStillCounts", "\xFF /callback", "/callback"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CaptureCase {
  const char* name;
  std::string target;
  std::optional<std::string> url;
};

class CallbackCapture : public testing::TestWithParam<CaptureCase> {};

TEST_P(CallbackCapture, OnlyCallbackPrefixIsKept) { EXPECT_EQ(callbackUrlFor(GetParam().target), GetParam().url); }

INSTANTIATE_TEST_SUITE_P(
    Targets, CallbackCapture,
    testing::Values(CaptureCase{"Exact", "/callback", "http://localhost:8765/callback"},
                    CaptureCase{"WithQuery", "/callback?code=abc&state=xyz",
                                "http://localhost:8765/callback?code=abc&state=xyz"},
                    CaptureCase{"LongerPath", "/callbackX?code=1", "http://localhost:8765/callbackX?code=1"},
                    CaptureCase{"TooShort", "/callbac", std::nullopt},
                    CaptureCase{"OtherCase", "/Callback", std::nullopt},
                    CaptureCase{"NoSlash", "callback", std::nullopt},
                    CaptureCase{"Favicon", "/favicon.ico", std::nullopt},
                    CaptureCase{"Root", "/", std::nullopt},
                    CaptureCase{"Empty", "", std::nullopt},
                    CaptureCase{"AbsoluteForm", "http://localhost:8765/callback", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvella
