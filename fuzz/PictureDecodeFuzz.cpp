// Any bytes as a picture file of one format (TESSARINE_FUZZ_FORMAT), through
// what the decoding child does with them (DecodeForReply): a raster within
// the load bounds and its reply, or a reply that the program turns back into
// one of its exceptions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graphics/DecodeReply.h"
#include "platform/sysutils/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<TBitmap> b;
  const DecodeReply reply = DecodeForReply(PictureFormat::TESSARINE_FUZZ_FORMAT,
                                           std::string_view(reinterpret_cast<const char*>(data), size), &b);
  if (reply.kind == DecodeReply::kDone) {
    if (!b || std::int64_t{b->Width()} * b->Height() > TBitmap::kMaxPixels) __builtin_trap();
    if (b->Width() != reply.width || b->Height() != reply.height) __builtin_trap();
  } else {
    // The reply survives its way back.
    const DecodeReply back = DecodeReply::Decode(reply.Encode());
    if (back.kind != reply.kind || back.message != reply.message || back.jpeg_code != reply.jpeg_code) __builtin_trap();
  }
  return 0;
}
