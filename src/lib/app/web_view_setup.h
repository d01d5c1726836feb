#pragma once
// The web context (persistent profile, UI scheme) and the one web view.
#include <webkit2/webkit2.h>

#include <memory>

#include "app/reply_texts.h"
#include "embedded/embedded_file.h"

namespace orvella::app {

struct WebViewOptions {
  EmbeddedFileTable uiFiles;
  bool automation = false;
};

// The context keeps localStorage and the HTTP cache below the user's data and
// cache folders, under the application ID; its scheme serves the UI files and
// the reply texts. Caller owns the reference.
WebKitWebContext* createWebContext(const WebViewOptions& options, std::shared_ptr<ReplyTexts> replyTexts);

// Caller owns the user content manager reference.
WebKitUserContentManager* createContentManager();

// A floating reference (added to a container it becomes owned); nullptr when
// WebKit could not create it.
WebKitWebView* createWebView(WebKitWebContext* context, WebKitUserContentManager* contentManager, bool automation);

}  // namespace orvella::app
