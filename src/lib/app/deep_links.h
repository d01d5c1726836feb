#pragma once
#include <string>
#include <vector>

namespace orvella::app {

// The command-line arguments that are "eveauth-orvella:" URLs, in order.
std::vector<std::string> deepLinksIn(const std::vector<std::string>& arguments);

}  // namespace orvella::app
