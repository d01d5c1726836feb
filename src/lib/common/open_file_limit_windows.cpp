#include "common/open_file_limit.h"

#include <stdio.h>

#include <initializer_list>

namespace orvella {

// Sockets, WinHTTP handles and files opened through the Windows API have no
// per-process limit to raise; only the C runtime's table of open streams
// (512 at start) has one. It is raised to the most the runtime takes.
unsigned long raiseOpenFileLimit() noexcept {
  for (const int wanted : {8192, 2048}) {
    if (_setmaxstdio(wanted) == wanted) return static_cast<unsigned long>(wanted);
  }
  const int current = _getmaxstdio();
  return current > 0 ? static_cast<unsigned long>(current) : 0;
}

}  // namespace orvella
