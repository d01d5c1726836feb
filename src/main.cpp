// ORVELLA desktop app: one window hosting the embedded UI.
#include <algorithm>
#include <string_view>

#include "app/app_identity.h"
#include "app/desktop_app.h"

int main(int argc, char** argv) {
  const bool automation =
      std::any_of(argv + 1, argv + argc, [](const char* arg) { return std::string_view(arg) == orvella::app::kAutomationFlag; });
  orvella::app::DesktopApp app(automation);
  return app.run(argc, argv);
}
