#pragma once
// Every gateway transfer runs on one network thread that drives libcurl's multi
// interface, so a slow or endless answer holds only its own connection: never a
// thread that other calls would have to wait for. At most kMaxTransfersInFlight
// run at once (each holds a socket); the rest wait their turn in order.
#include <cstddef>
#include <functional>
#include <memory>

#include "gateway/admission_queue.h"
#include "gateway/http_get.h"

namespace orvella {

class TransferLoop {
 public:
  using Finished = std::function<void(HttpGetResult)>;

  explicit TransferLoop(std::size_t maxInFlight = kMaxTransfersInFlight);
  // Abandons transfers still running; their `finished` is never called.
  ~TransferLoop();
  TransferLoop(const TransferLoop&) = delete;
  TransferLoop& operator=(const TransferLoop&) = delete;

  // Starts the GET beside the others, or queues it until a place is free.
  // Redirects are followed within the request's scope. `finished` runs exactly
  // once: on the network thread (so it should hand heavy work elsewhere), or at
  // once for a request that is refused before anything is sent.
  void start(HttpGetRequest request, const TransferLimits& limits, Finished finished);

 private:
  class Network;
  std::unique_ptr<Network> network_;
};

// One transfer on a loop of its own, waited for (tests and tools).
HttpGetResult getAndWait(HttpGetRequest request, const TransferLimits& limits);

}  // namespace orvella
