#include "app/command_bridge.h"

#include <memory>
#include <string>

#include "app/app_identity.h"
#include "app/app_origin.h"

namespace orvella::app {
namespace {

constexpr const char* kUnreadableCall = "ORVELLA could not read the host command it was sent.";
constexpr const char* kForeignSender = "ORVELLA accepts host commands only from its own pages.";

using ReplyHandle = std::shared_ptr<WebKitScriptMessageReply>;

ReplyHandle holdReply(WebKitScriptMessageReply* reply) {
  return ReplyHandle(webkit_script_message_reply_ref(reply), &webkit_script_message_reply_unref);
}

std::unique_ptr<gchar, decltype(&g_free)> toJsonText(JSCValue* value) {
  return {jsc_value_to_json(value, 0), &g_free};
}

}  // namespace

CommandBridge::CommandBridge(CommandDispatcher& dispatcher, WebKitUserContentManager* contentManager)
    : dispatcher_(dispatcher),
      contentManager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(contentManager))),
      replyContext_(jsc_context_new()) {
  webkit_user_content_manager_register_script_message_handler_with_reply(contentManager_, kBridgeHandlerName,
                                                                          nullptr);
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandlerName;
  handlerId_ = g_signal_connect(contentManager_, signal.c_str(), G_CALLBACK(onMessage), this);
}

CommandBridge::~CommandBridge() {
  setView(nullptr);
  g_signal_handler_disconnect(contentManager_, handlerId_);
  webkit_user_content_manager_unregister_script_message_handler(contentManager_, kBridgeHandlerName);
  g_object_unref(replyContext_);
  g_object_unref(contentManager_);
}

void CommandBridge::setView(WebKitWebView* view) {
  if (view_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  view_ = view;
  if (view_ != nullptr) g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

gboolean CommandBridge::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer self) {
  static_cast<CommandBridge*>(self)->handle(message, reply);
  return TRUE;
}

// WebKit does not say which frame posted the message, so the check is on the
// view's page; the navigation policy keeps every frame on the app's origin.
bool CommandBridge::senderIsApp() const {
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  return uri != nullptr && isAppOriginUri(uri);
}

void CommandBridge::handle(JSCValue* message, WebKitScriptMessageReply* rawReply) {
  if (!senderIsApp()) {
    webkit_script_message_reply_return_error_message(rawReply, kForeignSender);
    return;
  }
  Json call;
  if (jsc_value_is_object(message)) {
    const auto text = toJsonText(message);
    if (text) call = Json::parse(text.get(), nullptr, false);
  }
  const bool readable = call.is_object() && call.contains("cmd") && call["cmd"].is_string() &&
                        (!call.contains("args") || call["args"].is_object() || call["args"].is_null());
  if (!readable) {
    webkit_script_message_reply_return_error_message(rawReply, kUnreadableCall);
    return;
  }
  const Json args = call.contains("args") && call["args"].is_object() ? call["args"] : Json::object();

  ReplyHandle reply = holdReply(rawReply);
  std::shared_ptr<JSCContext> context(JSC_CONTEXT(g_object_ref(replyContext_)), &g_object_unref);
  dispatcher_.dispatch(call["cmd"].get<std::string>(), args, [reply, context](CommandOutcome outcome) {
    if (outcome.ok) {
      const std::string json = outcome.value.dump(-1, ' ', false, Json::error_handler_t::replace);
      JSCValue* value = jsc_value_new_from_json(context.get(), json.c_str());
      webkit_script_message_reply_return_value(reply.get(), value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply.get(), outcome.error.c_str());
    }
  });
}

}  // namespace orvella::app
