#include "platform/graphics/DecodeReply.h"

#include <cstring>
#include <new>

#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"

namespace {

void Put(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

std::uint32_t Get(std::string_view in, size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

constexpr size_t kFixed = 6 * 4;

}  // namespace

std::string DecodeReply::Encode() const {
  std::string out;
  Put(out, kind);
  Put(out, static_cast<std::uint32_t>(width));
  Put(out, static_cast<std::uint32_t>(height));
  Put(out, static_cast<std::uint32_t>(jpeg_code));
  Put(out, static_cast<std::uint32_t>(overview_factor));
  Put(out, static_cast<std::uint32_t>(message.size()));
  return out + message;
}

DecodeReply DecodeReply::Decode(std::string_view bytes) {
  DecodeReply reply;
  if (bytes.size() < kFixed || Get(bytes, 0) > kFailed || Get(bytes, 20) != bytes.size() - kFixed) return reply;
  const std::int32_t width = static_cast<std::int32_t>(Get(bytes, 4)), height = static_cast<std::int32_t>(Get(bytes, 8));
  const std::int32_t factor = static_cast<std::int32_t>(Get(bytes, 16));
  if (width < 0 || height < 0 || std::int64_t{width} * height > TBitmap::kMaxPixels || factor < 1 ||
      (factor > 1 && (width / factor == 0 || height / factor == 0)))
    return reply;
  reply.kind = static_cast<Kind>(Get(bytes, 0));
  reply.width = width;
  reply.height = height;
  reply.jpeg_code = static_cast<std::int32_t>(Get(bytes, 12));
  reply.overview_factor = factor;
  reply.message = AnsiString(bytes.substr(kFixed));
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
  throw DecodingEndedAbruptly();
}

DecodeReply DecodeForReply(PictureFormat format, std::string_view file, std::unique_ptr<TBitmap>* bitmap) {
  DecodeReply reply;
  try {
    *bitmap = DecodePicture(format, file);
    reply.kind = DecodeReply::kDone;
    reply.width = (*bitmap)->Width();
    reply.height = (*bitmap)->Height();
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
    reply.kind = DecodeReply::kOutOfMemory;
  }
  return reply;
}

EOutOfResources DecodingTookTooLong() { return EOutOfResources(Ansi("画像の読み込みに時間がかかりすぎます")); }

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
