#pragma once
// What a decoding child says of its work, as bytes for the way back: the
// picture's size, how much smaller it was read, the square drawn, and each
// raster it hands back (the picture, its overview, the square's renders,
// the small copy for previews: PictureWanted.h) with its size; or the
// exception the reader threw (its kind, its JPEG code, its message), or
// that memory ran out.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/TBitmap.h"
#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/Exceptions.h"

struct DecodeReply {
  enum Kind : std::uint32_t { kDone, kInvalidGraphic, kJpeg, kOutOfResources, kReadError, kOutOfMemory, kFailed };
  enum Role : std::uint32_t { kWhole, kOverview, kRender, kPreview };
  struct Raster {
    Role role = kWhole;
    std::int32_t width = 0, height = 0;
    friend bool operator==(const Raster&, const Raster&) = default;
  };
  // The most rasters a reply hands back.
  static constexpr size_t kMaxRasters = 8;

  Kind kind = kFailed;
  std::int32_t width = 0, height = 0, jpeg_code = 0;
  std::int32_t overview_factor = 1;
  std::int32_t reduced = 1;
  SquareFrame square;
  std::vector<Raster> rasters;  // in the order their handles come
  AnsiString message;

  std::string Encode() const;
  // A reply from its bytes; kFailed when they are no reply: too short or
  // too long, a kind, a size or a count that cannot be, a message's length
  // that is not what follows.
  static DecodeReply Decode(std::string_view bytes);
  // Throws what the child's reader threw, as the program's own exception.
  // `memory_limit`: the limit the child ran under, for the memory message.
  [[noreturn]] void Throw(std::uint64_t memory_limit = kMaxLoadBytes) const;
};

// Decodes `file` as `format` as the child does, here, making what `wanted`
// asks for: in `*made` when the reply is kDone, its rasters listed in the
// reply in the order Rasters gives them.
DecodeReply DecodeForReply(PictureFormat format, std::string_view file, const PictureWanted& wanted, DecodedPicture* made);
// The rasters of `made`, in the order a reply lists them.
std::vector<const TBitmap*> Rasters(const DecodedPicture& made);

// The refusals for a child that reached a limit, or ended otherwise.
EOutOfResources DecodingTookTooLong();
EOutOfResources DecodingTookTooMuchMemory(std::uint64_t limit_bytes = kMaxLoadBytes);
EOutOfResources DecodingEndedAbruptly();
// The raster's memory could not be made: the files the program may write
// are limited to less.
EOutOfResources DecodingFileSizeLimit();
