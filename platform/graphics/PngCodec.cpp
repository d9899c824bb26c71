#include "platform/graphics/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/AlphaOverWhite.h"
#include "platform/graphics/LoadLimits.h"
#include "platform/sysutils/Exceptions.h"

namespace {

// libpng jumps back here on a fatal error; nothing with a destructor lives
// between setjmp and the library calls.
struct Reader {
  std::string_view file;
  size_t at = 0;
  char message[200] = "";
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > r->file.size() - r->at) png_error(png, "file cut short");
  std::memcpy(out, r->file.data() + r->at, length);
  r->at += length;
}

void Fail(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::strncpy(r->message, message ? message : "", sizeof r->message - 1);
  png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

[[noreturn]] void Invalid(const char* reason) {
  throw EInvalidGraphic(Ansi("PNG イメージが不正です (") + reason + ")");
}

struct Header {
  png_uint_32 width = 0, height = 0;
  bool interlaced = false;
};

// Reads the header and sets the transforms that turn every pixel into 8-bit
// RGBA; false when libpng failed.
bool ReadHeader(png_structp png, png_infop info, Header& h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);  // our own bounds follow
  png_read_info(png, info);
  h.width = png_get_image_width(png, info);
  h.height = png_get_image_height(png, info);
  h.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  png_set_expand(png);  // palette to RGB, low depths to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

// Row by row through one RGBA row; an interlaced file through a whole RGBA
// picture (`rows` point into it), since its passes fill each row several
// times.
bool ReadPixels(png_structp png, const Header& h, png_bytep rgba, png_bytepp rows, TBitmap& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (h.interlaced) {
    png_read_image(png, rows);
    for (png_uint_32 y = 0; y < h.height; ++y) RgbaOverWhite(rows[y], out.ScanLine(static_cast<int>(y)), h.width);
  } else {
    for (png_uint_32 y = 0; y < h.height; ++y) {
      png_read_row(png, rgba, nullptr);
      RgbaOverWhite(rgba, out.ScanLine(static_cast<int>(y)), h.width);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::unique_ptr<TBitmap> DecodePng(std::string_view file) {
  if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0)
    Invalid("no PNG signature");
  Reader reader{file};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, Fail, Ignore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::bad_alloc();
  }
  png_set_read_fn(png, &reader, ReadBytes);
  std::unique_ptr<TBitmap> bitmap;
  std::vector<png_byte> rgba;
  std::vector<png_bytep> rows;
  bool ok = false;
  Header h;
  try {
    if (ReadHeader(png, info, h)) {
      TBitmap::CheckSize(h.width, h.height);
      const std::uint64_t pixels = std::uint64_t{h.width} * h.height;
      const std::uint64_t buffer = h.interlaced ? pixels * 4 : std::uint64_t{h.width} * 4;
      CheckLoadMemory(h.width, h.height, file.size() + RasterBytes(h.width, h.height) + buffer + (1 << 20));
      rgba.resize(buffer);
      if (h.interlaced)
        for (png_uint_32 y = 0; y < h.height; ++y) rows.push_back(rgba.data() + size_t{y} * h.width * 4);
      bitmap = std::make_unique<TBitmap>(static_cast<int>(h.width), static_cast<int>(h.height));
      ok = ReadPixels(png, h, rgba.data(), rows.data(), *bitmap);
    }
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) Invalid(reader.message);
  return bitmap;
}
