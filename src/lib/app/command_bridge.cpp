#include "app/command_bridge.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_identity.h"
#include "app/app_origin.h"
#include "app/page_message.h"
#include "bridge/bounded_json.h"
#include "common/utf8_text.h"

namespace orvella::app {
namespace {

constexpr const char* kUnreadableCall = "ORVELLA could not read the host command it was sent.";
constexpr const char* kForeignSender = "ORVELLA accepts host commands only from its own pages.";
constexpr const char* kReplyFailed = "ORVELLA could not complete the request.";

using ReplyHandle = std::shared_ptr<WebKitScriptMessageReply>;

ReplyHandle holdReply(WebKitScriptMessageReply* reply) {
  return ReplyHandle(webkit_script_message_reply_ref(reply), &webkit_script_message_reply_unref);
}

// Texts at least this long leave the reply for the app's scheme (ReplyTexts):
// inside a reply, WebKit would copy them into a JavaScript string and again
// into the message to the page.
constexpr std::size_t kLongTextBytes = 64 * 1024;

// Moves every long text out of the reply into `texts`, leaving in its place
// {"$hostText": path}. The page's transport reads the bytes from there and
// decodes them as UTF-8, invalid sequences becoming U+FFFD.
void moveOutLongTexts(Json& value, ReplyTexts& texts) {
  if (value.is_string()) {
    std::string& text = value.get_ref<std::string&>();
    if (text.size() >= kLongTextBytes) value = Json{{kHostTextKey, texts.keep(std::move(text))}};
  } else if (value.is_structured()) {
    for (Json& member : value) moveOutLongTexts(member, texts);
  }
}

// Builds the reply as a JavaScript value directly. Going through JSON text
// would hold the escaped form of a body (up to six times its size) on top of
// the value itself. Strings are repaired here: bodies arrive as the bytes the
// server sent.
JSCValue* toJsValue(JSCContext* context, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      JSCValue* object = jsc_value_new_object(context, nullptr, nullptr);
      for (const auto& [key, member] : value.items()) {
        JSCValue* converted = toJsValue(context, member);
        jsc_value_object_set_property(object, key.c_str(), converted);
        g_object_unref(converted);
      }
      return object;
    }
    case Json::value_t::array: {
      JSCValue* array = jsc_value_new_array(context, G_TYPE_NONE);
      guint index = 0;
      for (const Json& member : value) {
        JSCValue* converted = toJsValue(context, member);
        jsc_value_object_set_property_at_index(array, index++, converted);
        g_object_unref(converted);
      }
      return array;
    }
    case Json::value_t::string: {
      const std::string& raw = value.get_ref<const std::string&>();
      std::string repaired;
      if (!g_utf8_validate_len(raw.data(), raw.size(), nullptr)) repaired = toValidUtf8(raw);
      const std::string& text = repaired.empty() ? raw : repaired;
      GBytes* bytes = g_bytes_new_static(text.data(), text.size());
      JSCValue* string = jsc_value_new_string_from_bytes(context, bytes);
      g_bytes_unref(bytes);
      return string;
    }
    case Json::value_t::boolean:
      return jsc_value_new_boolean(context, value.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return jsc_value_new_number(context, value.get<double>());
    default:
      return jsc_value_new_null(context);
  }
}

// Script world of the host's own probe; the page's scripts never see it.
constexpr const char* kHostWorld = "orvella-host";

}  // namespace

// Answers the page's calls. WebKit passes a reply from the JavaScript context
// it is built in over to its own shared context, which it lets go after ten
// idle seconds and then makes anew. A reply built in any other context (a
// private one, or a shared one WebKit has already let go of) crashed the
// process once large answers went through ("pas panic: deallocation did
// fail"). So every successful answer is built in the context WebKit hands out
// at that moment: the result of a tiny script run in the host's own script
// world, asked for once for all answers that are ready. Main thread only.
class CommandBridge::ReplyQueue : public std::enable_shared_from_this<ReplyQueue> {
 public:
  explicit ReplyQueue(std::shared_ptr<ReplyTexts> texts) : texts_(std::move(texts)) {}
  ~ReplyQueue() { setView(nullptr); }

  void setView(WebKitWebView* view) {
    if (view_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    view_ = view;
    if (view_ != nullptr) g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }

  WebKitWebView* view() const { return view_; }

  void answer(ReplyHandle reply, CommandOutcome outcome) {
    if (!outcome.ok) {
      webkit_script_message_reply_return_error_message(reply.get(), outcome.error.c_str());
      return;
    }
    ready_.push_back(Ready{std::move(reply), std::move(outcome)});
    if (asking_) return;
    if (view_ == nullptr) {
      answerReady(nullptr);
      return;
    }
    asking_ = true;
    webkit_web_view_evaluate_javascript(view_, "0", -1, kHostWorld, nullptr, nullptr, &ReplyQueue::onContext,
                                        new std::shared_ptr<ReplyQueue>(shared_from_this()));
  }

 private:
  struct Ready {
    ReplyHandle reply;
    CommandOutcome outcome;
  };

  static void onContext(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<ReplyQueue>> self(static_cast<std::shared_ptr<ReplyQueue>*>(data));
    JSCValue* probe = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    (*self)->asking_ = false;
    (*self)->answerReady(probe != nullptr ? jsc_value_get_context(probe) : nullptr);
    if (probe != nullptr) g_object_unref(probe);
  }

  // Without a context (the page is gone or did not answer) the page cannot
  // take a value any more; it still gets an answer.
  void answerReady(JSCContext* context) {
    std::vector<Ready> ready;
    ready.swap(ready_);
    for (Ready& item : ready) {
      bool answered = false;
      if (context != nullptr) {
        try {
          moveOutLongTexts(item.outcome.value, *texts_);
          JSCValue* value = toJsValue(context, item.outcome.value);
          webkit_script_message_reply_return_value(item.reply.get(), value);
          g_object_unref(value);
          answered = true;
        } catch (...) {
          // Out of memory while building the answer: the page still gets one.
        }
      }
      if (!answered) webkit_script_message_reply_return_error_message(item.reply.get(), kReplyFailed);
      wipeStrings(item.outcome.value);  // a loaded token
    }
  }

  std::shared_ptr<ReplyTexts> texts_;
  std::vector<Ready> ready_;
  bool asking_ = false;
  WebKitWebView* view_ = nullptr;  // weak
};

CommandBridge::CommandBridge(CommandDispatcher& dispatcher, WebKitUserContentManager* contentManager,
                             std::shared_ptr<ReplyTexts> replyTexts)
    : dispatcher_(dispatcher),
      contentManager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(contentManager))),
      replies_(std::make_shared<ReplyQueue>(std::move(replyTexts))) {
  webkit_user_content_manager_register_script_message_handler_with_reply(contentManager_, kBridgeHandlerName,
                                                                          nullptr);
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandlerName;
  handlerId_ = g_signal_connect(contentManager_, signal.c_str(), G_CALLBACK(onMessage), this);
}

CommandBridge::~CommandBridge() {
  setView(nullptr);
  g_signal_handler_disconnect(contentManager_, handlerId_);
  webkit_user_content_manager_unregister_script_message_handler(contentManager_, kBridgeHandlerName);
  g_object_unref(contentManager_);
}

void CommandBridge::setView(WebKitWebView* view) { replies_->setView(view); }

gboolean CommandBridge::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer self) {
  static_cast<CommandBridge*>(self)->handle(message, reply);
  return TRUE;
}

// WebKit does not say which frame posted the message, so the check is on the
// view's page; the navigation policy keeps every frame on the app's origin.
bool CommandBridge::senderIsApp() const {
  WebKitWebView* view = replies_->view();
  const char* uri = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  return uri != nullptr && isAppOriginUri(uri);
}

void CommandBridge::handle(JSCValue* message, WebKitScriptMessageReply* rawReply) {
  if (!senderIsApp()) {
    webkit_script_message_reply_return_error_message(rawReply, kForeignSender);
    return;
  }
  PageCall call = readPageCall(message);
  // The arguments hold a token too until the command has taken what it needs.
  struct WipeOnExit {
    Json& args;
    ~WipeOnExit() { wipeStrings(args); }
  } wipeArgs{call.args};

  switch (call.status) {
    case PageCall::Status::unreadable:
      webkit_script_message_reply_return_error_message(rawReply, kUnreadableCall);
      return;
    case PageCall::Status::tooDeep:
      webkit_script_message_reply_return_error_message(rawReply, tooDeeplyNestedText(call.command).c_str());
      return;
    case PageCall::Status::tooLarge:
      webkit_script_message_reply_return_error_message(rawReply, tooLargeArgumentsText(call.command).c_str());
      return;
    case PageCall::Status::ok:
      break;
  }

  ReplyHandle reply = holdReply(rawReply);
  dispatcher_.dispatch(call.command, call.args, [reply, replies = replies_](CommandOutcome outcome) {
    replies->answer(reply, std::move(outcome));
  });
}

}  // namespace orvella::app
