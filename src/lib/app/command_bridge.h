#pragma once
// Carries host commands from the page to the dispatcher: the page posts
// {cmd, args} to window.webkit.messageHandlers.orvella and awaits the reply.
#include <webkit2/webkit2.h>

#include <memory>

#include "app/reply_texts.h"
#include "bridge/command_dispatcher.h"

namespace orvella::app {

class CommandBridge {
 public:
  // Large texts of replies are left in `replyTexts` for the page to read.
  CommandBridge(CommandDispatcher& dispatcher, WebKitUserContentManager* contentManager,
                std::shared_ptr<ReplyTexts> replyTexts);
  ~CommandBridge();
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  // The view whose page may call commands (main thread).
  void setView(WebKitWebView* view);

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  void handle(JSCValue* message, WebKitScriptMessageReply* reply);
  bool senderIsApp() const;

  class ReplyQueue;

  CommandDispatcher& dispatcher_;
  WebKitUserContentManager* contentManager_;
  std::shared_ptr<ReplyQueue> replies_;  // also holds the view, weakly
  gulong handlerId_ = 0;
};

}  // namespace orvella::app
