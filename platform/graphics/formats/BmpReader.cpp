/*
 * Turns the bytes of a bitmap file into a TBitmap. ReadBmp drives the work: it checks the
 * signature, has ReadHeader fill a Header, tests the size against the load limits, reads the
 * colour table and only then allocates the raster. One of two readers fills it, for run-length or
 * for plain rows. Field reads go through Bytes, which throws at the end of the data; the raw
 * pointers from At are not checked, so a Need over the same range has to come first.
 */
#include "platform/graphics/formats/BmpReader.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/PictureReading.h"
#include "platform/sysutils/Exceptions.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Little-endian fields; reading past the end is a read error.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  size_t size() const { return data_.size(); }
  // The wider reads are built from this one, so a field that straddles the end throws too.
  // Positions are 64 bits wide, so adding to a 32-bit offset from the file does not wrap.
  std::uint8_t U8(std::uint64_t at) const {
    if (at >= data_.size()) throw EReadError();
    return static_cast<std::uint8_t>(data_[at]);
  }
  std::uint16_t U16(std::uint64_t at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
  std::uint32_t U32(std::uint64_t at) const { return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }
  std::int32_t I32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }
  void Need(std::uint64_t end) const {
    if (end > data_.size()) throw EReadError();
  }
  // Unchecked, for loops over a range that Need has already covered.
  const std::uint8_t* At(std::uint64_t at) const { return reinterpret_cast<const std::uint8_t*>(data_.data()) + at; }

 private:
  std::string_view data_;
};

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  // Mask 0xF800 gives shift 11 and max 31, so a stored 16 becomes (16 * 255 + 15) / 31 = 132. A
  // zero mask leaves max at 0, and the call operator returns before dividing by it.
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (!mask) return 0;
    // 64 bits, because a mask may be up to 32 bits wide and v * 255 would overflow.
    std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
  }
};

struct Header {
  std::uint32_t header_size = 0;
  bool os2 = false;  // an OS/2 2.x header: compression 3 is not bit fields there
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows, always positive
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colours_used = 0;
  Channel red, green, blue;
};

[[noreturn]] void Invalid() { throw EInvalidGraphic::InvalidBitmap(); }

// Takes the layout from the header's own size field, then checks depth and compression together,
// so the pixel readers meet only combinations they handle.
Header ReadHeader(const Bytes& in) {
  Header h;
  h.header_size = in.U32(kFileHeaderSize);
  const std::uint64_t info = kFileHeaderSize;
  switch (h.header_size) {
    case 12:
      in.Need(info + 12);
      h.width = in.U16(info + 4);
      h.height = in.U16(info + 6);
      h.bits = in.U16(info + 10);
      if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24) Invalid();
      break;
    case 40: case 52: case 56: case 108: case 124: {
      in.Need(info + h.header_size);
      h.width = in.I32(info + 4);
      // Widened before the sign is turned: the lowest 32-bit value has no positive counterpart in
      // 32 bits.
      std::int64_t height = in.I32(info + 8);
      h.bits = in.U16(info + 14);
      h.compression = in.U32(info + 16);
      h.colours_used = in.U32(info + 32);
      h.top_down = height < 0;
      h.height = h.top_down ? -height : height;
      break;
    }
    default: {
      // OS/2 2.x: the 40-byte header's fields as far as the header reaches
      // (16 to 64 bytes, whole 32-bit fields), then fields of its own.
      if (h.header_size < 16 || h.header_size > 64 || h.header_size % 4) {
        // An unsupported size counts as a bad header only if the file is long enough to hold it; a
        // shorter file is a read error.
        in.Need(info + 4 + std::min<std::uint64_t>(h.header_size, 40));
        Invalid();
      }
      in.Need(info + h.header_size);
      h.os2 = true;
      h.width = in.I32(info + 4);
      // A negative height is not taken as top-down here, so the check after the switch refuses it.
      h.height = in.I32(info + 8);
      h.bits = in.U16(info + 14);
      // Fields a short header does not reach keep their defaults: uncompressed, and a full colour
      // table.
      if (h.header_size >= 20) h.compression = in.U32(info + 16);
      if (h.header_size >= 36) h.colours_used = in.U32(info + 32);
      if (h.compression == kBitFields) Invalid();  // OS/2's Huffman coding, not read
    }
  }
  if (h.width <= 0 || h.height <= 0) Invalid();
  switch (h.compression) {
    case kRgb:
      if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) Invalid();
      break;
    case kRle8:
      // ReadRunLength counts rows from the bottom up, so a top-down run-length picture is refused.
      if (h.bits != 8 || h.top_down) Invalid();
      break;
    case kRle4:
      if (h.bits != 4 || h.top_down) Invalid();
      break;
    case kBitFields:
      if (h.bits != 16 && h.bits != 32) Invalid();
      break;
    default:
      Invalid();
  }
  if (h.compression == kBitFields) {
    // Masks follow a 40-byte header, or stand in the larger headers.
    std::uint64_t at = info + 40;
    // After a 40-byte header the masks lie beyond the bytes checked so far, hence a second check.
    in.Need(at + 12);
    h.red = Channel(in.U32(at));
    h.green = Channel(in.U32(at + 4));
    h.blue = Channel(in.U32(at + 8));
  } else if (h.bits == 16) {
    // Without masks, 16 bits means five per channel, the top bit ignored.
    h.red = Channel(0x7C00), h.green = Channel(0x03E0), h.blue = Channel(0x001F);
  } else if (h.bits == 32) {
    h.red = Channel(0xFF0000), h.green = Channel(0x00FF00), h.blue = Channel(0x0000FF);
  }
  return h;
}

std::vector<TColor> ReadPalette(const Bytes& in, const Header& h, std::uint64_t* end) {
  std::uint64_t at = kFileHeaderSize + h.header_size + (h.header_size == 40 && h.compression == kBitFields ? 12 : 0);
  *end = at;
  if (h.bits > 8) return {};
  std::uint64_t most = 1u << h.bits;
  // With 4 bits and 10 colours used, 10 entries are read and the other 6 stay black; 0 or a number
  // above 16 reads 16. The table has `most` entries either way, so no pixel index can fall outside
  // it.
  std::uint64_t count = h.colours_used == 0 || h.colours_used > most ? most : h.colours_used;
  const int entry = h.header_size == 12 ? 3 : 4;
  in.Need(at + count * entry);
  std::vector<TColor> palette(most, clBlack);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = in.At(at + i * entry);
    // Entries are stored blue, green, red.
    palette[i] = RGBColor(p[2], p[1], p[0]);
  }
  *end = at + count * entry;
  return palette;
}

// How many of `count` pixels from (x, y) on fall inside the raster.
std::int64_t Visible(const TBitmap& b, std::int64_t x, std::int64_t y, std::int64_t count) {
  // y goes negative once the stream has moved above the top row.
  if (y < 0 || y >= b.Height() || x >= b.Width()) return 0;
  return std::min(count, b.Width() - x);
}

// Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes, and (120 + 31) / 32 * 4 gives 16.
std::uint64_t Stride(const Header& h) { return (static_cast<std::uint64_t>(h.width) * h.bits + 31) / 32 * 4; }

// Reads through raw pointers, relying on ReadBmp having checked stride times height beforehand.
void ReadUncompressed(const Bytes& in, std::uint64_t offset, const Header& h, const std::vector<TColor>& palette,
                      TBitmap& out) {
  const std::uint64_t stride = Stride(h);
  for (std::int64_t row = 0; row < h.height; ++row) {
    const std::uint8_t* src = in.At(offset + stride * row);
    int y = static_cast<int>(h.top_down ? row : h.height - 1 - row);
    std::uint8_t* dst = out.ScanLine(y);
    for (std::int64_t x = 0; x < h.width; ++x, dst += 3) {
      TColor c;
      switch (h.bits) {
        // The leftmost pixel is in the highest bits, here and in the 4-bit case.
        case 1: c = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
        case 4: c = palette[(src[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF]; break;
        case 8: c = palette[src[x]]; break;
        case 24: c = RGBColor(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
        case 16: {
          std::uint32_t v = src[x * 2] | src[x * 2 + 1] << 8;
          c = RGBColor(h.red(v), h.green(v), h.blue(v));
          break;
        }
        default: {
          const std::uint8_t* p = src + x * 4;
          // The last byte is cast before its shift, since a value of 128 or more would not fit a
          // signed int.
          std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
          c = RGBColor(h.red(v), h.green(v), h.blue(v));
        }
      }
      dst[0] = GetRValue(c);
      dst[1] = GetGValue(c);
      dst[2] = GetBValue(c);
    }
  }
}

// Run-length encoded rows, bottom-up; pixels the stream skips keep colour 0.
// Runs past the picture's edge cost nothing.
void ReadRunLength(const Bytes& in, std::uint64_t at, const Header& h, const std::vector<TColor>& palette,
                   TBitmap& out) {
  const bool four = h.compression == kRle4;
  // 64 bits, so that a long stream of runs and moves cannot overflow the position.
  std::int64_t x = 0, row = 0;
  auto y = [&] { return h.height - 1 - row; };
  for (;;) {
    // Running out of data here throws, which ends a stream that has no end mark.
    std::uint8_t count = in.U8(at), value = in.U8(at + 1);
    at += 2;
    if (count > 0) {
      const std::int64_t shown = Visible(out, x, y(), count);
      // Four-bit runs alternate two colours: count 5 with value 0x3A gives 3, A, 3, A, 3.
      for (int i = 0; i < shown; ++i)
        out.SetPixel(static_cast<int>(x + i), static_cast<int>(y()),
                     palette[four ? (i & 1 ? value & 0xF : value >> 4) : value]);
      x += count;
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // move right and up
      x += in.U8(at);
      row += in.U8(at + 1);
      at += 2;
    } else {  // `value` literal pixels, padded to a 16-bit boundary
      // Five literals take 5 bytes in RLE8 and 3 in RLE4, and the position then moves on by 6 or
      // 4.
      std::uint64_t bytes = four ? (value + 1) / 2 : value;
      in.Need(at + bytes);
      const std::int64_t shown = Visible(out, x, y(), value);
      for (int i = 0; i < shown; ++i) {
        std::uint8_t b = in.U8(at + (four ? i / 2 : i));
        out.SetPixel(static_cast<int>(x + i), static_cast<int>(y()), palette[four ? (i & 1 ? b & 0xF : b >> 4) : b]);
      }
      x += value;
      at += (bytes + 1) & ~std::uint64_t{1};
    }
    // Row equal to height is still read on, so that an end mark after the last end of line is
    // consumed; pixels there are dropped by Visible.
    if (row > h.height) return;  // the stream only moves past the last row
  }
}

}  // namespace

std::unique_ptr<TBitmap> ReadBmp(std::string_view file) {
  if (file.empty()) Invalid();  // no picture at all
  Bytes in(file);
  in.Need(kFileHeaderSize);
  if (file[0] != 'B' || file[1] != 'M') Invalid();
  const std::uint32_t offset_bits = in.U32(10);
  Header h = ReadHeader(in);
  TBitmap::CheckSize(h.width, h.height);
  // The file stays in memory while the raster is filled, so both count.
  CheckLoadMemory(h.width, h.height, file.size() + RasterBytes(h.width, h.height));
  std::uint64_t palette_end = 0;
  std::vector<TColor> palette = ReadPalette(in, h, &palette_end);
  // An offset of 0 means the pixels follow directly after the headers and colour table.
  std::uint64_t pixels = offset_bits == 0 ? palette_end : offset_bits;
  if (pixels < kFileHeaderSize + h.header_size) Invalid();
  in.Need(pixels);

  const bool run_length = h.compression == kRle8 || h.compression == kRle4;
  // Run-length data has no length known in advance, so ReadRunLength checks it as it goes.
  if (!run_length) in.Need(pixels + Stride(h) * h.height);
  // Skipped pixels show this fill. Run-length files have 4 or 8 bits, so their palette is never
  // empty; above 8 bits it is, hence the condition.
  auto bitmap = std::make_unique<TBitmap>(static_cast<int>(h.width), static_cast<int>(h.height),
                                          run_length ? palette[0] : clBlack);
  if (run_length)
    ReadRunLength(in, pixels, h, palette, *bitmap);
  else
    ReadUncompressed(in, pixels, h, palette, *bitmap);
  return bitmap;
}

const PictureFormatEntry kBmpFormat = {
    PictureFormat::kBmp, {".bmp"}, {}, "image/bmp",
    [](std::string_view file) { return file.starts_with("BM"); },
    [](std::string_view file, PictureReading& reading) { reading.Whole(ReadBmp(file)); },
};
