#include "app/ui_scheme_handler.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/app_identity.h"
#include "app/content_security_policy.h"
#include "embedded/embedded_lookup.h"

namespace orvella::app {
namespace {

struct SchemeSources {
  EmbeddedFileTable files;
  std::shared_ptr<ReplyTexts> replyTexts;
};

bool isAppHost(const char* uri) {
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (parsed == nullptr) return false;
  const char* host = g_uri_get_host(parsed);
  const bool matches = host != nullptr && std::string(host) == kUiHost && g_uri_get_port(parsed) == -1;
  g_uri_unref(parsed);
  return matches;
}

void failRequest(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// A reply text is served once, straight from the memory that holds it, and
// freed when WebKit has read it.
void serveReplyText(WebKitURISchemeRequest* request, ReplyTexts& texts, std::string_view path) {
  GBytes* bytes = texts.take(path);
  if (bytes == nullptr) {
    failRequest(request, "ORVELLA has no reply text at this address.");
    return;
  }
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, "text/plain; charset=utf-8");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", "text/plain; charset=utf-8");
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void serveRequest(WebKitURISchemeRequest* request, gpointer userData) {
  const auto* sources = static_cast<const SchemeSources*>(userData);
  if (!isAppHost(webkit_uri_scheme_request_get_uri(request))) {
    failRequest(request, "ORVELLA serves its pages only from orvella://app.");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (path != nullptr && std::string_view(path).starts_with(kHostTextPathPrefix)) {
    serveReplyText(request, *sources->replyTexts, path);
    return;
  }
  auto served = serveEmbeddedFile(sources->files, path != nullptr ? path : "/");
  if (!served) {
    failRequest(request, "ORVELLA could not read one of its built-in pages.");
    return;
  }
  const auto length = static_cast<gint64>(served->body.size());
  auto* body = new std::string(std::move(served->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, served->contentType.c_str());
  // Without explicit headers the page's fetch() sees no Content-Type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", served->contentType.c_str());
  static const std::string policy = contentSecurityPolicy(configuredPolicySources());
  soup_message_headers_replace(headers, "Content-Security-Policy", policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void registerUiScheme(WebKitWebContext* context, EmbeddedFileTable files, std::shared_ptr<ReplyTexts> replyTexts) {
  webkit_web_context_register_uri_scheme(context, kUiScheme, serveRequest,
                                         new SchemeSources{files, std::move(replyTexts)},
                                         [](gpointer data) { delete static_cast<SchemeSources*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kUiScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kUiScheme);
}

}  // namespace orvella::app
