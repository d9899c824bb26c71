#include "platform/graphics/formats/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/formats/AlphaOverWhite.h"
#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/PictureReading.h"
#include "platform/sysutils/Exceptions.h"

namespace {

// libpng jumps back here on a fatal error; nothing with a destructor lives
// between setjmp and the library calls.
struct Reader {
  std::string_view file;
  size_t at = 0;
  bool cut_short = false;
  bool out_of_memory = false;  // the library's own allocation failed
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > r->file.size() - r->at) {
    r->cut_short = true;
    png_error(png, "cut short");
  }
  std::memcpy(out, r->file.data() + r->at, length);
  r->at += length;
}

void Fail(png_structp png, png_const_charp message) {
  // libpng says "Out of memory" or "Insufficient memory" when an allocation
  // of its own fails.
  if (message && std::strstr(message, "memory")) static_cast<Reader*>(png_get_error_ptr(png))->out_of_memory = true;
  png_longjmp(png, 1);
}
void Ignore(png_structp, png_const_charp) {}

[[noreturn]] void Invalid(const char* reason) {
  throw EInvalidGraphic(Ansi("PNG イメージが不正です") + (reason ? Ansi(reason) : AnsiString()));
}

// What the header chunk, which the format puts first, declares.
struct Header {
  std::uint32_t width = 0, height = 0;
  int bit_depth = 0, color_type = 0;
  bool interlaced = false;
};

std::uint32_t BigEndian32(std::string_view bytes, size_t at) {
  std::uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The header as the file states it, read before libpng allocates anything;
// false when the first chunk is no header (libpng then says what is wrong).
bool PeekHeader(std::string_view file, Header& h) {
  if (file.size() < 8 + 8 + 13 || BigEndian32(file, 8) != 13 || file.substr(12, 4) != "IHDR") return false;
  h.width = BigEndian32(file, 16);
  h.height = BigEndian32(file, 20);
  h.bit_depth = static_cast<unsigned char>(file[24]);
  h.color_type = static_cast<unsigned char>(file[25]);
  h.interlaced = file[28] != 0;
  return true;
}

// The rows libpng hands out: one per row, or for an interlaced file one per
// row of each of the seven passes that has pixels.
std::uint64_t RowsRead(const Header& h) {
  if (!h.interlaced) return h.height;
  std::uint64_t rows = 0;
  for (int pass = 0; pass < 7; ++pass)
    if (PNG_PASS_COLS(std::uint64_t{h.width}, pass) > 0) rows += PNG_PASS_ROWS(std::uint64_t{h.height}, pass);
  return rows;
}

// Everything a load holds at once: the file, the raster, libpng's two rows
// (current and previous) at up to 8 bytes a pixel while transforming, our
// own row of up to 4 bytes a pixel, and the inflater's window and tables.
std::uint64_t LoadBytes(const Header& h, size_t file_size) {
  const std::uint64_t width = h.width;
  return file_size + RasterBytes(h.width, h.height) + 2 * (8 * width + 64) + 4 * width + (1 << 20);
}

// Ancillary chunks the picture does not need: skipped unread rather than
// inflated and kept (text, profiles, palettes of suggestions, ...).
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0cICP\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";

// Reads up to the image data and sets the transforms that turn every pixel
// into 8-bit RGB, or RGBA where the file has transparency; false when libpng
// failed.
bool ReadInfo(png_structp png, png_infop info, bool* alpha) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, sizeof kSkippedChunks / 5);
  png_set_user_limits(png, static_cast<png_uint_32>(std::min<std::int64_t>(TBitmap::kMaxPixels, PNG_UINT_31_MAX)),
                      static_cast<png_uint_32>(std::min<std::int64_t>(TBitmap::kMaxPixels, PNG_UINT_31_MAX)));
  png_set_chunk_cache_max(png, 16);
  png_set_chunk_malloc_max(png, 1 << 20);
  if (!kCheckPictureChecksums) png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_read_info(png, info);
  const int color_type = png_get_color_type(png, info);
  *alpha = (color_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);  // palette to RGB, low depths to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if (*alpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  return true;
}

// Puts each row libpng hands out where it belongs: the rows of a plain file
// to the reading as they come; rows of an interlaced file, which come pass
// by pass, each holding every few pixels of a raster row, into a raster of
// their own.
class RowPlacer {
 public:
  RowPlacer(PictureReading& reading, TBitmap* out, bool alpha, png_bytep row)
      : reading_(reading), out_(out), alpha_(alpha), row_(row) {}

  // Where libpng should write the next row, `columns` pixels of it.
  png_bytep Target(int pass, std::uint32_t y) {
    return pass < 0 && !alpha_ ? reading_.Place(static_cast<int>(y)) : row_;
  }

  void Place(int pass, std::uint32_t y, std::uint32_t columns) {
    if (pass < 0) {
      if (alpha_) RgbaOverWhite(row_, reading_.Place(static_cast<int>(y)), columns);
      reading_.Put(static_cast<int>(y));
      return;
    }
    if (alpha_) RgbaOverWhite(row_, row_, columns);  // in place: 3 bytes out for every 4 in
    const std::uint32_t step = PNG_PASS_COL_OFFSET(pass);
    std::uint8_t* p = out_->ScanLine(static_cast<int>(PNG_ROW_FROM_PASS_ROW(y, pass))) +
                      static_cast<size_t>(PNG_PASS_START_COL(pass)) * 3;
    const std::uint8_t* in = row_;
    for (std::uint32_t x = 0; x < columns; ++x, in += 3, p += size_t{step} * 3) p[0] = in[0], p[1] = in[1], p[2] = in[2];
  }

 private:
  PictureReading& reading_;
  TBitmap* out_;  // an interlaced file's
  bool alpha_;
  png_bytep row_;
};

bool ReadPixels(png_structp png, const Header& h, RowPlacer& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (!h.interlaced) {
    for (std::uint32_t y = 0; y < h.height; ++y) {
      png_read_row(png, rows.Target(-1, y), nullptr);
      rows.Place(-1, y, h.width);
    }
  } else {
    for (int pass = 0; pass < 7; ++pass) {
      const std::uint32_t columns = PNG_PASS_COLS(h.width, pass), count = PNG_PASS_ROWS(h.height, pass);
      if (columns == 0) continue;  // an empty pass has no rows in the file
      for (std::uint32_t y = 0; y < count; ++y) {
        png_read_row(png, rows.Target(pass, y), nullptr);
        rows.Place(pass, y, columns);
      }
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

void ReadPng(std::string_view file, PictureReading& reading) {
  if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0) Invalid(nullptr);
  Header h;
  if (PeekHeader(file, h)) {
    TBitmap::CheckSize(h.width, h.height);
    CheckLoadMemory(h.width, h.height, LoadBytes(h, file.size()));
    CheckDecodeWork(h.width, h.height, RowsRead(h), h.bit_depth == 16 ? 2 : 1);
  }
  Reader reader{file};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, Fail, Ignore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::bad_alloc();
  }
  png_set_read_fn(png, &reader, ReadBytes);
  std::unique_ptr<TBitmap> bitmap;
  std::vector<png_byte> row;
  bool ok = false;
  try {
    bool alpha = false;
    if (ReadInfo(png, info, &alpha)) {
      h.width = png_get_image_width(png, info);
      h.height = png_get_image_height(png, info);
      h.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
      row.resize(size_t{h.width} * 4);
      const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
      reading.Begin(width, height, 1, width, height);
      // Every pixel is written: row by row, or by the seven passes together.
      if (h.interlaced) bitmap = TBitmap::ToBeFilled(width, height);
      RowPlacer rows(reading, bitmap.get(), alpha, row.data());
      ok = ReadPixels(png, h, rows);
    }
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok && reader.out_of_memory) throw std::bad_alloc();
  if (!ok) Invalid(reader.cut_short ? " (ファイルが途中で切れています)" : nullptr);
  if (bitmap) reading.PutWhole(std::move(bitmap));
}

std::unique_ptr<TBitmap> DecodePng(std::string_view file) {
  PictureReading reading({});
  ReadPng(file, reading);
  return reading.Take().whole;
}

const PictureFormatEntry kPngFormat = {
    PictureFormat::kPng, {".png"}, {}, "image/png",
    [](std::string_view file) { return file.starts_with("\x89PNG\r\n\x1A\n"); },
    ReadPng,
};
