#pragma once
#include <cstddef>
#include <string>

namespace orvella {

// Appends to a body that may grow to `limit` bytes (the caller has checked
// that it stays within). Growing step by step, a string briefly holds its old
// and its new copy, half as much again as the body; so once past its first
// megabyte a body takes room for the whole limit in one step. Room it never
// fills costs no memory: the pages are only reserved.
void appendToBody(std::string& body, const char* data, std::size_t length, std::size_t limit);

}  // namespace orvella
