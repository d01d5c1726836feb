#pragma once
// How a transfer becomes its answer, kept apart from the HTTP library so both
// platforms' clients (transfer_loop.cpp with libcurl, transfer_loop_winhttp.cpp
// with WinHTTP) say the same thing about the same response: what is refused
// before anything is sent, how a finished exchange or an unfollowed redirect
// is classed, and how the caller is told.
#include <cstdint>
#include <optional>
#include <string>

#include "gateway/http_get.h"
#include "gateway/redirect_hops.h"
#include "gateway/response_headers.h"
#include "gateway/transfer_loop.h"

namespace orvella {

// Why a request is not sent at all, or nothing when it may go: refused for
// header bytes that cannot travel on a header line, unreachable for an address
// that cannot travel on the request line (a control character or a space
// would let the caller change the request line or add header lines of its own).
std::optional<TransferOutcome> unsendable(const HttpGetRequest& request);

// How the final hop's exchange ended, in the library's terms.
enum class TransferEnd {
  complete,      // the whole header block and body arrived
  noResponse,    // no complete header block: address, connection, TLS
  timedOut,      // a stall or the deadline, at any point
  bodyTooLarge,  // the body went past its limit
  bodyCutOff,    // the header block arrived, the whole body did not
};

// Received with the status, headers and body only when the exchange was
// complete; unreachable without a response or after a time limit; unreadable
// when the body could not be read in full.
HttpGetResult answerOf(TransferEnd end, std::uint16_t status, ResponseHeaders headers, std::string body);

// The end of a call whose redirect is not followed: unreadable when the hop
// leaves the call's scope (nothing was sent there), unreachable after ten hops
// or when the next hop could not be started.
HttpGetResult unfollowedRedirect(RedirectHops::Step step);

// Hands the answer to the caller; a failure of the caller's own is theirs,
// and the thread that ran the transfer carries on.
void deliver(TransferLoop::Finished& finished, HttpGetResult result);

}  // namespace orvella
