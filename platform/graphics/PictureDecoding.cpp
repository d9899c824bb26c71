// Waiting for decoding, the same everywhere; starting it and the child's
// side are each realisation's (ChildDecoding.cpp, InProcessDecoding.cpp).
#include "platform/graphics/PictureDecoding.h"

namespace {
DecodeLimits limits;
DecodeWaiter& Waiter() {
  static DecodeWaiter waiter;
  return waiter;
}
}  // namespace

void SetDecodeLimits(const DecodeLimits& new_limits) { limits = new_limits; }
const DecodeLimits& CurrentDecodeLimits() { return limits; }

void SetDecodeWaiter(DecodeWaiter waiter) { Waiter() = std::move(waiter); }

bool WaitForDecoding(DecodeJob& job) {
  if (Waiter()) return Waiter()(job);
  job.Wait(-1);
  return true;
}
