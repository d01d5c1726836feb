// ORVELLA desktop app: one window hosting the embedded UI.
#include <algorithm>
#include <string_view>

#include "app/app_identity.h"
#include "app/desktop_app.h"
#include "common/open_file_limit.h"

int main(int argc, char** argv) {
  orvella::raiseOpenFileLimit();
  const auto has = [&](const char* flag) {
    return std::any_of(argv + 1, argv + argc, [flag](const char* arg) { return std::string_view(arg) == flag; });
  };
  orvella::app::DesktopApp app(has(orvella::app::kAutomationFlag), has(orvella::app::kKeepSingleInstanceFlag));
  return app.run(argc, argv);
}
