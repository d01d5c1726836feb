#pragma once

namespace orvella {

// Makes the transfer library and its TLS layer wipe every block of memory they
// let go of: their buffers held request and answer bytes, tokens among them,
// and freed memory otherwise keeps its old contents until reused. Call once,
// before the library's global set-up and before the TLS layer allocates.
void wipeTransferMemoryOnFree();

}  // namespace orvella
