#pragma once
// Serves the embedded UI files under orvella://app/ as a secure, CORS-enabled
// scheme, and the large texts of command replies below /host-text/.
#include <webkit2/webkit2.h>

#include <memory>

#include "app/reply_texts.h"
#include "embedded/embedded_file.h"

namespace orvella::app {

// The table must outlive the context (the generated table is static).
void registerUiScheme(WebKitWebContext* context, EmbeddedFileTable files, std::shared_ptr<ReplyTexts> replyTexts);

}  // namespace orvella::app
