#pragma once
// What a decoding child says of its work, as bytes for the way back: the
// raster's size and its overview's factor (1 for none), or the exception
// the reader threw (its kind, its JPEG code, its message), or that memory
// ran out.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/TBitmap.h"
#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/Exceptions.h"

struct DecodeReply {
  enum Kind : std::uint32_t { kDone, kInvalidGraphic, kJpeg, kOutOfResources, kReadError, kOutOfMemory, kFailed };
  Kind kind = kFailed;
  std::int32_t width = 0, height = 0, jpeg_code = 0;
  std::int32_t overview_factor = 1;
  AnsiString message;

  std::string Encode() const;
  // A reply from its bytes; kFailed when they are no reply: too short or
  // too long, a kind or a size that cannot be, a message's length that is
  // not what follows.
  static DecodeReply Decode(std::string_view bytes);
  // Throws what the child's reader threw, as the program's own exception.
  // `memory_limit`: the limit the child ran under, for the memory message.
  [[noreturn]] void Throw(std::uint64_t memory_limit = kMaxLoadBytes) const;
};

// Decodes `file` as `format` as the child does, here; the raster in
// `*bitmap` when the reply is kDone.
DecodeReply DecodeForReply(PictureFormat format, std::string_view file, std::unique_ptr<TBitmap>* bitmap);

// The refusals for a child that reached a limit, or ended otherwise.
EOutOfResources DecodingTookTooLong();
EOutOfResources DecodingTookTooMuchMemory(std::uint64_t limit_bytes = kMaxLoadBytes);
EOutOfResources DecodingEndedAbruptly();
// The raster's memory could not be made: the files the program may write
// are limited to less.
EOutOfResources DecodingFileSizeLimit();
