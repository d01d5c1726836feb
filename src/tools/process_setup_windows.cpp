#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "process_setup.h"

namespace orvella {

void prepareRunnerProcess() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace orvella
