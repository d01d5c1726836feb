#include "app/ui_scheme_handler.h"

#include <string>

#include "app/app_identity.h"
#include "app/content_security_policy.h"
#include "embedded/embedded_lookup.h"

namespace orvella::app {
namespace {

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

void serveRequest(WebKitURISchemeRequest* request, gpointer userData) {
  const auto* files = static_cast<const EmbeddedFileTable*>(userData);
  if (!isAppHost(webkit_uri_scheme_request_get_uri(request))) {
    failRequest(request, "ORVELLA serves its pages only from orvella://app.");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = serveEmbeddedFile(*files, path != nullptr ? path : "/");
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

void registerUiScheme(WebKitWebContext* context, EmbeddedFileTable files) {
  webkit_web_context_register_uri_scheme(context, kUiScheme, serveRequest, new EmbeddedFileTable(files),
                                         [](gpointer data) { delete static_cast<EmbeddedFileTable*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kUiScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kUiScheme);
}

}  // namespace orvella::app
