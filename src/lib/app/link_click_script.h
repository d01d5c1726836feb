#pragma once
#include <webkit2/webkit2.h>

namespace orvella::app {

// Injects, into every frame at document start, the rule that sends external
// links opened "in a new tab" to the system browser through the opener command.
void addLinkClickRule(WebKitUserContentManager* contentManager);

}  // namespace orvella::app
