#include "sso/token_response.h"

#include <gtest/gtest.h>

#include "sso/token_forms.h"

namespace orvella {
namespace {

TEST(TokenResponse, ReadsCcpsAnswer) {
  const auto tokens = readTokenResponse(
      R"({"access_token":"eyJ.a.b","expires_in":1199,"token_type":"Bearer","refresh_token":"x/Y+z==","extra":{"a":[1,true,null]}})");
  ASSERT_TRUE(tokens.has_value());
  EXPECT_EQ(tokens->accessToken.view(), "eyJ.a.b");
  EXPECT_EQ(tokens->refreshToken.view(), "x/Y+z==");
  EXPECT_EQ(tokens->expiresIn, 1199);
  EXPECT_EQ(tokens->tokenType, "Bearer");
}

TEST(TokenResponse, RefusesAnAnswerThatIsIncompleteOrNotJson) {
  const std::string complete = R"("access_token":"a","expires_in":60,"token_type":"Bearer")";
  struct Case {
    std::string text;
    bool complete;
  };
  const Case cases[] = {
      {"{" + complete + R"(,"refresh_token":"r"})", true},
      {" \n{" + complete + R"(,"refresh_token":"r"} )", true},
      {"{" + complete + "}", false},                                   // no refresh token
      {"{" + complete + R"(,"refresh_token":""})", false},             // empty
      {"{" + complete + R"(,"refresh_token":7})", false},              // not a string
      {R"({"access_token":"a","expires_in":"60","token_type":"Bearer","refresh_token":"r"})", false},
      {R"({"access_token":"a","token_type":"Bearer","refresh_token":"r"})", false},
      {R"({"access_token":"a","expires_in":1e999,"token_type":"Bearer","refresh_token":"r"})", false},
      {R"({"access_token":"a","expires_in":6.5e1,"token_type":"Bearer","refresh_token":"r"})", true},
      {R"({"access_token":"a","expires_in":060,"token_type":"Bearer","refresh_token":"r"})", false},
      {"{" + complete + R"(,"refresh_token":"r"}x)", false},           // text after the object
      {"{" + complete + R"(,"refresh_token":"r",})", false},           // trailing comma
      {"{" + complete + R"(,"refresh_token":"r\q"})", false},          // unknown escape
      {"{" + complete + ",\"refresh_token\":\"r\x01\"}", false},       // raw control character
      {"{" + complete + R"(,"refresh_token":"\ud800"})", false},       // lone surrogate
      {"{" + complete + R"(,"refresh_token":"r","refresh_token":"s"})", true},
      {"{" + complete + R"(,"refresh_token":"r","deep":)" + std::string(40, '[') + std::string(40, ']') + "}", false},
      {"[]", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(readTokenResponse(c.text).has_value(), c.complete) << c.text;
}

TEST(TokenResponse, DecodesEscapesAsJsonDoesAndTheLastDuplicateWins) {
  const auto tokens = readTokenResponse(
      R"({"access_token":"a\/b\u00e9\ud83d\ude00","expires_in":1,"token_type":"Bearer","refresh_token":"old","refresh_token":"new\"\\"})");
  ASSERT_TRUE(tokens.has_value());
  EXPECT_EQ(tokens->accessToken.view(), "a/b\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(tokens->refreshToken.view(), "new\"\\");
}

TEST(TokenResponse, ReadsTheOAuthErrorCode) {
  EXPECT_EQ(oauthErrorCode(R"({"error":"invalid_grant","error_description":"Token missing/expired."})"),
            "invalid_grant");
  EXPECT_EQ(oauthErrorCode("<html>busy</html>"), "");
  EXPECT_EQ(oauthErrorCode(R"({"error":5})"), "");
}

TEST(TokenForms, EncodeEveryFieldForAForm) {
  EXPECT_EQ(refreshGrantForm("a+b/c=d e&f", "0a1b2c3d4e5f60718293a4b5c6d7e8f9").view(),
            "grant_type=refresh_token&refresh_token=a%2Bb%2Fc%3Dd+e%26f&client_id=0a1b2c3d4e5f60718293a4b5c6d7e8f9");
  EXPECT_EQ(authorizationCodeForm("c0de", "v-e_r.i~f", "id").view(),
            "grant_type=authorization_code&code=c0de&code_verifier=v-e_r.i%7Ef&client_id=id&redirect_uri=http%3A%2F%2F"
            "localhost%3A8765%2Fcallback");
  EXPECT_EQ(revocationForm("\xC3\xA9", "id").view(), "token=%C3%A9&token_type_hint=refresh_token&client_id=id");
}

}  // namespace
}  // namespace orvella
