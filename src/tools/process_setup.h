#pragma once
// What the runner sets up about its own process before it reads a line.

namespace orvella {

// POSIX: a reader that goes away must not end the runner (SIGPIPE).
// Windows: standard input and output carry bytes, never translated line ends.
void prepareRunnerProcess();

}  // namespace orvella
