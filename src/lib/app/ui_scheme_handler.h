#pragma once
// Serves the embedded UI files under orvella://app/ as a secure, CORS-enabled
// scheme.
#include <webkit2/webkit2.h>

#include "embedded/embedded_file.h"

namespace orvella::app {

// The table must outlive the context (the generated table is static).
void registerUiScheme(WebKitWebContext* context, EmbeddedFileTable files);

}  // namespace orvella::app
