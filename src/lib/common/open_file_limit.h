#pragma once
// Every transfer, listener connection and file holds a descriptor; the usual
// soft limit (1,024) is far below what the system allows a process.

namespace orvella {

// Raises this process's soft limit on open files to its hard limit, once at
// start (on Windows, the C runtime's limit on open streams to its most).
// Returns the limit now in force (0 when it cannot be read).
unsigned long raiseOpenFileLimit() noexcept;

}  // namespace orvella
