#include <csignal>

#include "process_setup.h"

namespace orvella {

void prepareRunnerProcess() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace orvella
