// The bitmap reader: every depth, compression and header; zero bytes; and
// each kind of damage with its own error.
#include <gtest/gtest.h>

#include "platform/graphics/formats/BmpReader.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestSupport.h"

namespace {

// Bitmap files are built in memory by MakeBmp from a BmpLayout, passed to ReadBmp, and judged by
// the pixels or the exception that come back. The first test compares PixelsRgb, listed top row
// first, with the expected colours; the other two check which exception ReadBmp throws. Pixel data
// is written as hex in file order, so for a positive height the bottom row comes first.
constexpr std::uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                        kWhite = 0xFFFFFF, kYellow = 0xFFFF00;
// Palette for the indexed cases: 1 red, 2 green, 3 blue, 4 white, 0 black, 5 yellow.
const std::vector<std::uint32_t> kPalette = {kBlack, kRed, kGreen, kBlue, kWhite, kYellow};
// The picture every case holds, top row first.
const std::vector<std::uint32_t> kPicture = {kRed, kGreen, kBlue, kWhite, kBlack, kYellow};

// OS/2 core files always carry the full table.
std::vector<std::uint32_t> Padded(std::vector<std::uint32_t> palette, size_t size) {
  // Eight-bit indices need 256 entries and four-bit ones 16; those added at the end are black. The
  // palette is taken by value, so kPalette keeps its six colours.
  palette.resize(size, kBlack);
  return palette;
}


struct Case {
  const char* name;
  BmpLayout layout;
  // A case that leaves this out expects kPicture; the 1-bit, short-table and some RLE cases name
  // their own pixels.
  std::vector<std::uint32_t> expected = kPicture;
};

}  // namespace

TEST(BmpReader, ReadsEveryDepthCompressionAndHeader) {
  // Rows are padded to four bytes: three 24-bit pixels take 9 bytes, so three zeros follow. In the
  // 4-bit case 40 50 gives indices 4, 0, 5, the white, black and yellow bottom row. An index
  // beyond a short colour table reads as black. In the RLE4 case 03 12 alternates 1, 2, 1 and
  // fills the row, so the run 01 30 falls off the edge.
  const Case cases[] = {
      {"1 bit", {40, 3, 2, 1, 0, {kBlack, kWhite}, {}, Hex("60000000 A0000000")},
       {kWhite, kBlack, kWhite, kBlack, kWhite, kWhite}},
      {"4 bits", {40, 3, 2, 4, 0, kPalette, {}, Hex("40500000 12300000")}},
      {"8 bits", {40, 3, 2, 8, 0, kPalette, {}, Hex("04000500 01020300")}},
      {"8 bits, short colour table", {40, 3, 2, 8, 0, {kBlack, kRed}, {}, Hex("00010700 01010500")},
       {kRed, kRed, kBlack, kBlack, kRed, kBlack}},
      {"24 bits", {40, 3, 2, 24, 0, {}, {}, Hex("FFFFFF 000000 00FFFF 000000  0000FF 00FF00 FF0000 000000")}},
      {"24 bits top-down", {40, 3, -2, 24, 0, {}, {}, Hex("0000FF 00FF00 FF0000 000000  FFFFFF 000000 00FFFF 000000")}},
      {"32 bits", {40, 3, 2, 32, 0, {}, {}, Hex("FFFFFF00 00000000 00FFFF00  0000FF00 00FF0000 FF000000")}},
      {"16 bits 5-5-5", {40, 3, 2, 16, 0, {}, {}, Hex("FF7F 0000 E07F 0000  007C E003 1F00 0000")}},
      {"16 bits 5-6-5 bit fields", {40, 3, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Hex("FFFF 0000 E0FF 0000  00F8 E007 1F00 0000")}},
      {"32 bits bit fields, 108-byte header",
       {108, 3, 2, 32, 3, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}, Hex("FFFFFF00 00000000 FFFF0000  FF000000 00FF0000 0000FF00")}},
      {"24 bits, 124-byte header", {124, 3, 2, 24, 0, {}, {}, Hex("FFFFFF 000000 00FFFF 000000  0000FF 00FF00 FF0000 000000")}},
      {"OS/2 core header, 8 bits", {12, 3, 2, 8, 0, Padded(kPalette, 256), {}, Hex("04000500 01020300")}},
      {"OS/2 2.x header, 24 bits", {64, 3, 2, 24, 0, {}, {}, Hex("FFFFFF 000000 00FFFF 000000  0000FF 00FF00 FF0000 000000")}},
      {"OS/2 2.x header, 8 bits", {64, 3, 2, 8, 0, kPalette, {}, Hex("04000500 01020300")}},
      {"OS/2 2.x header of 16 bytes, 4 bits", {16, 3, 2, 4, 0, Padded(kPalette, 16), {}, Hex("40500000 12300000")}},
      // Bottom row: a run, a move right over one pixel (left as colour 0), a run.
      {"RLE8", {40, 3, 2, 8, 1, kPalette, {}, Hex("0104 00020100 0105 0000  0003 010203 00 0000 0001")}},
      {"RLE4", {40, 3, 2, 4, 2, kPalette, {}, Hex("0003 4050 0000  0312 0130 0000 0001")},
       {kRed, kGreen, kRed, kWhite, kBlack, kYellow}},
      // Runs and literals that reach past the right edge are cut there.
      {"RLE8 past the edge", {40, 3, 2, 8, 1, kPalette, {}, Hex("0504 0000  0006 010203050505 0001")},
       {kRed, kGreen, kBlue, kWhite, kWhite, kWhite}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TBitmap> b;
    try {
      b = ReadBmp(MakeBmp(c.layout));
    } catch (const Exception& e) {
      ADD_FAILURE() << AnsiToUtf8(e.Message());
      continue;
    }
    ASSERT_EQ(b->Width(), 3);
    ASSERT_EQ(b->Height(), 2);
    EXPECT_EQ(PixelsRgb(*b), c.expected);
  }
}

TEST(BmpReader, ZeroBytesAndOs2CodingsItDoesNotReadAreNoBitmap) {
  // Compression 3 means bit fields under the 40-byte header above; under the 64-byte OS/2 header
  // both 3 and 4 have to be refused.
  for (const std::string& file : {std::string(), MakeBmp({64, 3, 2, 1, 3, {kBlack, kWhite}, {}, Hex("60000000 A0000000")}),
                                  MakeBmp({64, 3, 2, 24, 4, {}, {}, Hex("03FFFFFF 00 000000 0001")})})
    EXPECT_THROW(ReadBmp(file), EInvalidGraphic) << file.size();
}

TEST(BmpReader, DamagedFilesGiveTheirOwnErrors) {
  BmpLayout good{40, 3, 2, 8, 0, kPalette, {}, Hex("04000500 01020300")};
  // Every change works on a fresh copy of the good layout, so one case's damage does not carry
  // over into the next.
  auto with = [&](auto change) {
    BmpLayout s = good;
    change(s);
    return MakeBmp(s);
  };
  // The cuts below count from the start of this file: 14 bytes of file header, 40 of info header,
  // then palette entries of four bytes. A cut at 14 + 40 + 10 therefore falls inside the third
  // entry.
  std::string file = MakeBmp(good);
  // Where a file has two faults, the expected error fixes the order of the checks: 150000001 x 1
  // also lacks its pixels but must be reported as too large, so the size is judged first.
  // INT32_MIN has no positive counterpart in 32 bits, so that height cannot simply be negated as
  // an int.
  struct Damage {
    const char* name;
    std::string file;
    enum { kInvalid, kRead, kTooLarge } error;
  } cases[] = {
      {"no signature", "BX" + file.substr(2), Damage::kInvalid},
      {"text file", "hello, this is not a bitmap at all", Damage::kInvalid},
      {"unknown header size", with([](BmpLayout& s) { s.header_size = 50; }), Damage::kInvalid},
      {"7 bits per pixel", with([](BmpLayout& s) { s.bits = 7; }), Damage::kInvalid},
      {"width 0", with([](BmpLayout& s) { s.width = 0; }), Damage::kInvalid},
      {"negative width", with([](BmpLayout& s) { s.width = -3; }), Damage::kInvalid},
      {"embedded JPEG", with([](BmpLayout& s) { s.compression = 4; }), Damage::kInvalid},
      {"RLE8 at 24 bits", with([](BmpLayout& s) { s.compression = 1; s.bits = 24; }), Damage::kInvalid},
      {"RLE8 top-down", with([](BmpLayout& s) { s.compression = 1; s.height = -2; }), Damage::kInvalid},
      {"shorter than the file header", file.substr(0, 13), Damage::kRead},
      {"info header cut", file.substr(0, 30), Damage::kRead},
      {"colour table cut", file.substr(0, 14 + 40 + 10), Damage::kRead},
      {"pixels cut", file.substr(0, file.size() - 1), Damage::kRead},
      {"RLE without its end",
       with([](BmpLayout& s) { s.compression = 1; s.pixels = Hex("0104 0104 0000"); }), Damage::kRead},
      {"100000 x 100000", with([](BmpLayout& s) { s.width = 100000; s.height = 100000; }), Damage::kTooLarge},
      // Exactly 150 megapixels may be held (this one's pixels are missing);
      // a pixel more may not.
      {"15000 x 10000", with([](BmpLayout& s) { s.width = 15000; s.height = 10000; }), Damage::kRead},
      {"150000001 x 1", with([](BmpLayout& s) { s.width = 150000001; s.height = 1; }), Damage::kTooLarge},
      {"widest possible", with([](BmpLayout& s) { s.width = 0x7FFFFFFF; s.height = 1; }), Damage::kTooLarge},
      {"most negative height", with([](BmpLayout& s) { s.height = INT32_MIN; }), Damage::kTooLarge},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    // The handler that runs must be the one for the error the case names. An exception of another
    // type is taken by none of them and fails the test as well.
    try {
      ReadBmp(d.file);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(d.error, Damage::kInvalid);
      EXPECT_EQ(AnsiToUtf8(e.Message()), "ビットマップイメージが不正です");
    } catch (const EReadError& e) {
      EXPECT_EQ(d.error, Damage::kRead);
      EXPECT_EQ(AnsiToUtf8(e.Message()), "ストリームからの読み込みエラー");
    } catch (const EOutOfResources&) {
      EXPECT_EQ(d.error, Damage::kTooLarge);
    }
  }
}
