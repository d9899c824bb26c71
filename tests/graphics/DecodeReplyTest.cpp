// The decoding child's reply read by the program, a boundary it cannot
// trust: every malformed reply is no reply, and a raster's memory smaller
// than the reply claims is never mapped.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/graphics/DecodeReply.h"
#include "platform/child/DecodingChild.h"
#include "platform/posix/PosixServices.h"

namespace {

// A reply's fields as a child that lies would write them.
struct Fields {
  // Unsigned words, so a negative number can be written as its bit pattern: 0xFFFFFFF9 is -7 when
  // read as a signed 32-bit value. The defaults together form a reply that decodes as done, so a
  // case that changes one field is refused for that field.
  std::uint32_t kind = DecodeReply::kDone, width = 7, height = 5, factor = 1, reduced = 1;
  std::uint32_t left = 0, top = 0, size = 0;
  std::vector<std::array<std::uint32_t, 3>> rasters = {{DecodeReply::kWhole, 7, 5}};
  // Left empty, these follow the real raster count and message size; set, they claim something
  // else while the bytes that follow stay the same.
  std::optional<std::uint32_t> count, length;
  std::string message = "ok";
};

// Lays the reply out by hand, not through Encode, which lets it hold values that disagree. Eleven
// words make a fixed part of 44 bytes, then come 12 bytes a raster, then the message; the defaults
// give 44 + 12 + 2 = 58 bytes.
std::string Bytes(const Fields& f) {
  std::string out;
  auto put = [&](std::uint32_t v) {
    // Lowest byte first: 4000 (0xFA0) goes out as A0 0F 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  };
  for (std::uint32_t v : {f.kind, f.width, f.height, std::uint32_t{0}, f.factor, f.reduced, f.left, f.top, f.size,
                          f.count.value_or(static_cast<std::uint32_t>(f.rasters.size())),
                          f.length.value_or(static_cast<std::uint32_t>(f.message.size()))})
    put(v);
  for (const auto& r : f.rasters)
    for (std::uint32_t v : r) put(v);
  return out + f.message;
}

template <typename Change>
Fields With(Change change) {
  Fields f;
  change(f);
  return f;
}

}  // namespace

TEST(DecodeReply, WhatWasWrittenIsReadBack) {
  DecodeReply sent;
  sent.kind = DecodeReply::kDone;
  sent.width = 4000;
  sent.height = 3000;
  // The sizes below agree with this factor: 4000 x 3000 halved is the overview's 2000 x 1500.
  sent.overview_factor = 2;
  sent.reduced = 2;
  // Lies inside the picture, as Decode demands: 500 + 3000 is within 4000, and 0 + 3000 just
  // reaches the height.
  sent.square = {500, 0, 3000};
  sent.rasters = {{DecodeReply::kWhole, 4000, 3000}, {DecodeReply::kOverview, 2000, 1500},
                  {DecodeReply::kRender, 360, 360}, {DecodeReply::kPreview, 960, 720}};
  sent.message = Ansi("ビットマップイメージが不正です");
  const DecodeReply read = DecodeReply::Decode(sent.Encode());
  EXPECT_EQ(read.kind, sent.kind);
  EXPECT_EQ(read.width, 4000);
  EXPECT_EQ(read.height, 3000);
  EXPECT_EQ(read.overview_factor, 2);
  EXPECT_EQ(read.reduced, 2);
  EXPECT_EQ(read.square, (SquareFrame{500, 0, 3000}));
  EXPECT_EQ(read.rasters, sent.rasters);
  EXPECT_EQ(read.message, sent.message);
  // The unchanged default reply must decode, or every refusal in the next test could pass for the
  // wrong reason.
  EXPECT_EQ(DecodeReply::Decode(Bytes({})).kind, DecodeReply::kDone);
}

// Most cases spoil one thing in a good reply. The cut at 43 is one byte short of the fixed part; a
// count of 2 needs 24 raster bytes where 14 bytes follow in all; a factor of 8 leaves 7 / 8 = 0
// pixels; a square at left 3 of size 5 ends at 8, past the width of 7. Nine rasters come with all
// their bytes, so only the limit on their number refuses them.
TEST(DecodeReply, AMalformedReplyIsNoReply) {
  const std::string whole = Bytes({});
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"shorter than its fixed part", whole.substr(0, 43)},
      {"its message cut short", whole.substr(0, whole.size() - 1)},
      {"longer than its message", whole + "!"},
      {"a length field larger than what follows", Bytes(With([](Fields& f) { f.length = 3; }))},
      {"a length field smaller than what follows", Bytes(With([](Fields& f) { f.length = 1; }))},
      {"a length field that wraps", Bytes(With([](Fields& f) { f.length = 0xFFFFFFFF; }))},
      {"more rasters than follow", Bytes(With([](Fields& f) { f.count = 2; }))},
      {"more rasters than a reply holds", Bytes(With([](Fields& f) { f.rasters.assign(9, {DecodeReply::kRender, 1, 1}); }))},
      {"a raster count that wraps", Bytes(With([](Fields& f) { f.count = 0xFFFFFFFF; }))},
      {"a kind that is none", Bytes(With([](Fields& f) { f.kind = DecodeReply::kFailed + 1; }))},
      {"a kind far out", Bytes(With([](Fields& f) { f.kind = 0x80000000; }))},
      {"a negative width", Bytes(With([](Fields& f) { f.width = 0xFFFFFFF9; }))},
      {"a negative height", Bytes(With([](Fields& f) { f.height = 0x80000000; }))},
      {"more pixels than a raster may have", Bytes(With([](Fields& f) { f.width = f.height = 100000; }))},
      {"no overview factor", Bytes(With([](Fields& f) { f.factor = 0; }))},
      {"a negative overview factor", Bytes(With([](Fields& f) { f.factor = 0xFFFFFFFE; }))},
      {"an overview of no pixels", Bytes(With([](Fields& f) { f.factor = 8; }))},
      {"read none times smaller", Bytes(With([](Fields& f) { f.reduced = 0; }))},
      {"read more smaller than a decoder reads", Bytes(With([](Fields& f) { f.reduced = 9; }))},
      {"a square outside the picture", Bytes(With([](Fields& f) { f.left = 3, f.size = 5; }))},
      {"a square of negative size", Bytes(With([](Fields& f) { f.size = 0xFFFFFFFF; }))},
      {"a raster of no role", Bytes(With([](Fields& f) { f.rasters[0][0] = DecodeReply::kPreview + 1; }))},
      {"a raster of negative width", Bytes(With([](Fields& f) { f.rasters[0][1] = 0xFFFFFFFF; }))},
      {"a raster larger than a raster may be", Bytes(With([](Fields& f) { f.rasters[0][1] = f.rasters[0][2] = 100000; }))},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeReply::Decode(c.bytes).kind, DecodeReply::kFailed) << c.what;
}

TEST(DecodeReply, MemorySmallerThanTheRasterClaimedIsNeverMapped) {
  const std::unique_ptr<ChildPlatform> children = MakePosixChildPlatform();
  ChildPlatform& platform = *children;
  // 10 x 10 pixels need 300 bytes.
  EXPECT_EQ(platform.MapRaster(platform.FileOfBytes(std::string(299, '\0')), 10, 10), nullptr);
  // Exactly enough is accepted: rows are 30 bytes with no padding, so pixel (9, 9) takes the last
  // three bytes, 297 to 299.
  const std::unique_ptr<TBitmap> whole = platform.MapRaster(platform.FileOfBytes(std::string(300, '\x40')), 10, 10);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->Pixel(9, 9), RGBColor(0x40, 0x40, 0x40));
}
