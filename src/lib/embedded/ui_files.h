#pragma once
// The UI build output, generated at build time by tools/embed-ui.
#include "embedded/embedded_file.h"

namespace orvella {

EmbeddedFileTable embeddedUiFiles();

}  // namespace orvella
