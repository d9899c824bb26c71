/*
 * Carries the outcome of a picture decode across as bytes. DecodeForReply runs the decoder and
 * records its result or exception, Encode packs that, Decode checks and rebuilds it, and Throw
 * raises a failure again. The bytes are eleven 32-bit fields, twelve bytes for each raster, then
 * the message, so Encode and Decode must change together. Pixels are not among them: the reply
 * lists just roles and sizes, in the order Rasters gives.
 */
#include "platform/graphics/DecodeReply.h"

#include <cstring>
#include <new>

#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"

namespace {

// Shifting fixes the order as low byte first whatever the host: 0x0102 becomes 02 01 00 00.
void Put(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

// The caller must know that four bytes follow `at`. Going through unsigned char keeps a byte of
// 0x80 or more from sign-extending over the higher ones.
std::uint32_t Get(std::string_view in, size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

constexpr size_t kFixed = 11 * 4;

// The 64-bit parameters keep the product of two 32-bit sizes from overflowing; a size of 0 passes.
bool Possible(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width * height <= TBitmap::kMaxPixels;
}

}  // namespace

std::string DecodeReply::Encode() const {
  std::string out;
  // This order is the format: field i lies at byte 4 * i, so the raster count is at 36 and the
  // message length at 40. A new field shifts those offsets and kFixed.
  for (std::int32_t v : {static_cast<std::int32_t>(kind), width, height, jpeg_code, overview_factor, reduced, square.left,
                         square.top, square.size, static_cast<std::int32_t>(rasters.size()),
                         static_cast<std::int32_t>(message.size())})
    Put(out, static_cast<std::uint32_t>(v));
  for (const Raster& r : rasters) {
    Put(out, r.role);
    Put(out, static_cast<std::uint32_t>(r.width));
    Put(out, static_cast<std::uint32_t>(r.height));
  }
  return out + message;
}

DecodeReply DecodeReply::Decode(std::string_view bytes) {
  DecodeReply reply;
  if (bytes.size() < kFixed) return reply;
  auto at = [&](size_t i) { return static_cast<std::int32_t>(Get(bytes, i * 4)); };
  const std::uint32_t kind = Get(bytes, 0), count = Get(bytes, 36), length = Get(bytes, 40);
  // The count is bounded before it is multiplied, and the third test keeps the subtraction in the
  // fourth from wrapping. Two rasters and a 5-byte message must make exactly 44 + 24 + 5 = 73
  // bytes.
  if (kind > kFailed || count > kMaxRasters || bytes.size() - kFixed < count * 12 ||
      bytes.size() - kFixed - count * 12 != length)
    return reply;
  const std::int32_t width = at(1), height = at(2), factor = at(4), reduced = at(5);
  const SquareFrame square{at(6), at(7), at(8)};
  // An overview must keep at least one pixel each way: width 5 with factor 6 divides to 0 and is
  // refused. A square of size 0 means none, so its position is not checked.
  if (!Possible(width, height) || factor < 1 || (factor > 1 && (width / factor == 0 || height / factor == 0)) ||
      reduced < 1 || reduced > 8 || square.size < 0 || (square.size > 0 && !PictureFrame::Inside(width, height, square)))
    return reply;
  for (std::uint32_t i = 0; i < count; ++i) {
    const size_t base = kFixed + i * 12;
    Raster r{static_cast<Role>(Get(bytes, base)), static_cast<std::int32_t>(Get(bytes, base + 4)),
             static_cast<std::int32_t>(Get(bytes, base + 8))};
    // Rasters read so far stay in the reply here, so callers must look at the kind first.
    if (r.role > kPreview || !Possible(r.width, r.height)) return reply;
    reply.rasters.push_back(r);
  }
  // Set only after all the checks, so every earlier return still says kFailed.
  reply.kind = static_cast<Kind>(kind);
  reply.width = width;
  reply.height = height;
  reply.jpeg_code = at(3);
  reply.overview_factor = factor;
  reply.reduced = reduced;
  reply.square = square;
  reply.message = AnsiString(bytes.substr(kFixed + count * 12));
  return reply;
}

void DecodeReply::Throw(std::uint64_t memory_limit) const {
  switch (kind) {
    case kInvalidGraphic: throw EInvalidGraphic(message);
    case kJpeg: throw EJPEG(jpeg_code);
    case kOutOfResources: throw EOutOfResources(message);
    case kReadError: throw EReadError();
    case kOutOfMemory: throw DecodingTookTooMuchMemory(memory_limit);
    case kDone:
    case kFailed: break;
  }
  // Reached for kDone and kFailed, which keeps the noreturn promise for them too.
  throw DecodingEndedAbruptly();
}

// The pointers are borrowed from `made` and last only as long as its bitmaps; absent rasters leave
// no gap.
std::vector<const TBitmap*> Rasters(const DecodedPicture& made) {
  std::vector<const TBitmap*> rasters;
  if (made.whole) {
    rasters.push_back(made.whole.get());
    if (made.whole->Overview()) rasters.push_back(made.whole->Overview());
  }
  for (const auto& render : made.renders) rasters.push_back(render.get());
  if (made.preview) rasters.push_back(made.preview.get());
  return rasters;
}

DecodeReply DecodeForReply(PictureFormat format, std::string_view file, const PictureWanted& wanted, DecodedPicture* made) {
  DecodeReply reply;
  try {
    *made = DecodePicture(format, file, wanted);
    // Still inside the try: if memory runs out while the rasters are listed, the kind becomes
    // kOutOfMemory after all.
    reply.kind = DecodeReply::kDone;
    reply.width = made->width;
    reply.height = made->height;
    reply.reduced = made->reduced;
    reply.square = made->square;
    if (made->whole && made->whole->Overview()) reply.overview_factor = made->whole->OverviewFactor();
    for (const TBitmap* raster : Rasters(*made)) {
      // Roles are told by address. `whole` is tested first because renders or a preview may come
      // without it.
      const DecodeReply::Role role = made->whole && raster == made->whole.get()       ? DecodeReply::kWhole
                                     : made->whole && raster == made->whole->Overview() ? DecodeReply::kOverview
                                     : raster == made->preview.get()                    ? DecodeReply::kPreview
                                                                                        : DecodeReply::kRender;
      reply.rasters.push_back({role, raster->Width(), raster->Height()});
    }
  } catch (const EJPEG& e) {
    reply.kind = DecodeReply::kJpeg;
    reply.jpeg_code = e.Code();
  } catch (const EInvalidGraphic& e) {
    reply.kind = DecodeReply::kInvalidGraphic;
    reply.message = e.Message();
  } catch (const EOutOfResources& e) {
    reply.kind = DecodeReply::kOutOfResources;
    reply.message = e.Message();
  } catch (const EReadError&) {
    reply.kind = DecodeReply::kReadError;
  } catch (const std::bad_alloc&) {
    // Exceptions of types not caught here pass on to the caller.
    reply.kind = DecodeReply::kOutOfMemory;
  }
  return reply;
}

EOutOfResources DecodingTookTooLong() { return EOutOfResources(Ansi("画像の読み込みに時間がかかりすぎます")); }

// The shift turns bytes into whole megabytes, rounded down: a limit of 1 << 30 reads as 1024.
EOutOfResources DecodingTookTooMuchMemory(std::uint64_t limit_bytes) {
  return EOutOfResources(Ansi("画像が大きすぎます (読み込みに必要なメモリが上限の ") + std::to_string(limit_bytes >> 20) +
                         Ansi(" MB を超えました)"));
}

EOutOfResources DecodingEndedAbruptly() {
  return EOutOfResources(Ansi("画像を読み込めません (読み込みが途中で止まりました)"));
}

EOutOfResources DecodingFileSizeLimit() {
  return EOutOfResources(Ansi("画像を読み込めません (ファイルの大きさの上限が小さすぎます)"));
}
