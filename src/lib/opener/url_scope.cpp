#include "opener/url_scope.h"

#include <algorithm>
#include <array>

namespace orvella {

bool isUrlInOpenerScope(std::string_view url) {
  constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "mailto:", "tel:"};
  const bool knownScheme =
      std::any_of(kSchemes.begin(), kSchemes.end(), [url](std::string_view scheme) { return url.starts_with(scheme); });
  const bool hasControl = std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  return knownScheme && !hasControl;
}

}  // namespace orvella
