// The decoding child's reply read by the program, a boundary it cannot
// trust: every malformed reply is no reply, and a raster's memory smaller
// than the reply claims is never mapped.
#include <gtest/gtest.h>

#include "platform/graphics/DecodeReply.h"
#include "platform/child/DecodingChild.h"
#include "platform/posix/PosixServices.h"

namespace {

// A reply's bytes written field by field, as a child that lies would.
std::string Bytes(std::uint32_t kind, std::uint32_t width, std::uint32_t height, std::uint32_t factor,
                  std::uint32_t message_length, const std::string& message) {
  std::string out;
  for (std::uint32_t v : {kind, width, height, std::uint32_t{0}, factor, message_length})
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  return out + message;
}

}  // namespace

TEST(DecodeReply, WhatWasWrittenIsReadBack) {
  DecodeReply sent;
  sent.kind = DecodeReply::kInvalidGraphic;
  sent.width = 4000;
  sent.height = 3000;
  sent.overview_factor = 8;
  sent.message = Ansi("ビットマップイメージが不正です");
  const DecodeReply read = DecodeReply::Decode(sent.Encode());
  EXPECT_EQ(read.kind, sent.kind);
  EXPECT_EQ(read.width, 4000);
  EXPECT_EQ(read.height, 3000);
  EXPECT_EQ(read.overview_factor, 8);
  EXPECT_EQ(read.message, sent.message);
  EXPECT_EQ(DecodeReply::Decode(Bytes(DecodeReply::kDone, 7, 5, 1, 2, "ok")).kind, DecodeReply::kDone);
}

TEST(DecodeReply, AMalformedReplyIsNoReply) {
  const std::string whole = Bytes(DecodeReply::kDone, 7, 5, 1, 2, "ok");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"shorter than its fixed part", whole.substr(0, 23)},
      {"its message cut short", whole.substr(0, whole.size() - 1)},
      {"longer than its message", whole + "!"},
      {"a length field larger than what follows", Bytes(DecodeReply::kDone, 7, 5, 1, 3, "ok")},
      {"a length field smaller than what follows", Bytes(DecodeReply::kDone, 7, 5, 1, 1, "ok")},
      {"a length field that wraps", Bytes(DecodeReply::kDone, 7, 5, 1, 0xFFFFFFFF, "ok")},
      {"a kind that is none", Bytes(DecodeReply::kFailed + 1, 7, 5, 1, 0, "")},
      {"a kind far out", Bytes(0x80000000, 7, 5, 1, 0, "")},
      {"a negative width", Bytes(DecodeReply::kDone, 0xFFFFFFF9, 5, 1, 0, "")},
      {"a negative height", Bytes(DecodeReply::kDone, 7, 0x80000000, 1, 0, "")},
      {"more pixels than a raster may have", Bytes(DecodeReply::kDone, 100000, 100000, 1, 0, "")},
      {"no overview factor", Bytes(DecodeReply::kDone, 7, 5, 0, 0, "")},
      {"a negative overview factor", Bytes(DecodeReply::kDone, 7, 5, 0xFFFFFFFE, 0, "")},
      {"an overview of no pixels", Bytes(DecodeReply::kDone, 7, 5, 8, 0, "")},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeReply::Decode(c.bytes).kind, DecodeReply::kFailed) << c.what;
}

TEST(DecodeReply, MemorySmallerThanTheRasterClaimedIsNeverMapped) {
  const std::unique_ptr<ChildPlatform> children = MakePosixChildPlatform();
  ChildPlatform& platform = *children;
  // 10 x 10 pixels need 300 bytes.
  EXPECT_EQ(platform.MapRaster(platform.FileOfBytes(std::string(299, '\0')), 10, 10), nullptr);
  const std::unique_ptr<TBitmap> whole = platform.MapRaster(platform.FileOfBytes(std::string(300, '\x40')), 10, 10);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->Pixel(9, 9), RGBColor(0x40, 0x40, 0x40));
}
