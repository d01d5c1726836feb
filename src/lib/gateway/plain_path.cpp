#include "gateway/plain_path.h"

#include <algorithm>

namespace orvella {
namespace {

bool isPlainPathByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/' ||
         c == '-';
}

bool isPlainQueryByte(char c) { return isPlainPathByte(c) ? c != '/' : (c == '=' || c == '&'); }

}  // namespace

bool isPlainPathRest(std::string_view rest) {
  const std::size_t question = rest.find('?');
  const std::string_view path = rest.substr(0, question);
  if (!std::all_of(path.begin(), path.end(), isPlainPathByte)) return false;
  if (question == std::string_view::npos) return true;
  const std::string_view query = rest.substr(question + 1);
  return std::all_of(query.begin(), query.end(), isPlainQueryByte);
}

}  // namespace orvella
