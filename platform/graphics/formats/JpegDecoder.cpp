#include "platform/graphics/formats/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/formats/JpegErrorManager.h"
#include "platform/graphics/LoadLimits.h"
#include "platform/graphics/formats/SidewaysBand.h"
#include "platform/graphics/PictureReading.h"
#include "platform/graphics/TBitmap.h"
#include "platform/sysutils/Exceptions.h"

namespace {

struct Decoder {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  jpeg_progress_mgr progress;
  bool created = false;
  bool too_many_scans = false;
  bool too_much_work = false;
  int counted_scan = 0;
  std::uint64_t scan_work = 0;
  int orientation = 1;
};

// The work of the scan that starts now, in coefficients visited: every block
// costs kBlockWork, and a refinement of AC coefficients visits every one of
// its band in every block, whatever few bytes the scan holds. A scan of an
// arithmetic-coded progressive file decides every coefficient of its band in
// every block, first scans too, at about eight times the cost of a visit,
// and a file may scan the same band again and again: each counts. Other
// scans cost in proportion to their bytes, and a sequential file's scans
// cover each block once.
std::uint64_t ScanWork(const jpeg_decompress_struct& cinfo) {
  constexpr std::uint64_t kBlockWork = 8, kArithmeticDecision = 8;
  const std::uint64_t blocks =
      std::uint64_t{cinfo.MCUs_per_row} * cinfo.MCU_rows_in_scan * static_cast<std::uint64_t>(cinfo.blocks_in_MCU);
  const auto band = static_cast<std::uint64_t>(cinfo.Se - cinfo.Ss + 1);
  if (cinfo.progressive_mode && cinfo.arith_code) return blocks * (kBlockWork + band * kArithmeticDecision);
  const bool ac_refinement = cinfo.Ss > 0 && cinfo.Ah > 0;
  return blocks * (kBlockWork + (ac_refinement ? band : 0));
}

// Called as the library reads the file: stops it at a scan beyond the scan
// limit or beyond the work bound, before that scan is decoded. Real files
// have a few dozen scans at most.
void WatchScans(j_common_ptr common) {
  auto* d = reinterpret_cast<Decoder*>(common);  // cinfo is the decoder's first member
  const jpeg_decompress_struct& cinfo = d->cinfo;
  if (cinfo.input_scan_number == d->counted_scan) return;
  d->counted_scan = cinfo.input_scan_number;
  d->scan_work += ScanWork(cinfo);
  d->too_many_scans = cinfo.input_scan_number > kMaxJpegScans;
  d->too_much_work = d->scan_work > kMaxJpegScanWork;
  if (d->too_many_scans || d->too_much_work) std::longjmp(d->err.jump, 1);
}

int ReadHeader(Decoder& d, std::string_view stream, bool smoothing) {
  d.cinfo.err = InstallJpegErrorManager(d.err);
  if (setjmp(d.err.jump)) return d.err.pub.msg_code ? d.err.pub.msg_code : -1;
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  d.progress.progress_monitor = WatchScans;
  d.cinfo.progress = &d.progress;
  jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(stream.data()),
               static_cast<unsigned long>(stream.size()));
  jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&d.cinfo, TRUE);
  for (jpeg_saved_marker_ptr m = d.cinfo.marker_list; m; m = m->next)
    if (int o = ExifOrientation(m->data, m->data_length); o != 1) {
      d.orientation = o;
      break;
    }
  switch (d.cinfo.jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK:
      d.cinfo.out_color_space = JCS_CMYK;
      break;
    case JCS_GRAYSCALE:
      d.cinfo.out_color_space = JCS_GRAYSCALE;
      break;
    default:
      d.cinfo.out_color_space = JCS_RGB;  // the library refuses what it cannot convert
  }
  d.cinfo.scale_num = d.cinfo.scale_denom = 1;
  d.cinfo.do_block_smoothing = smoothing ? TRUE : FALSE;
  jpeg_calc_output_dimensions(&d.cinfo);
  return 0;
}

// What the library holds beyond a few rows: a file of several scans is read
// whole into one coefficient block per 8 x 8 pixels of every component.
std::uint64_t DecoderBytes(const jpeg_decompress_struct& cinfo) {
  constexpr std::uint64_t kRowBuffers = std::uint64_t{8} << 20;
  const bool whole_file = cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components;
  if (!whole_file) return kRowBuffers + std::uint64_t{cinfo.output_width} * cinfo.output_components * 64;
  std::uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& comp = cinfo.comp_info[c];
    auto round_up = [](std::uint64_t v, std::uint64_t m) { return (v + m - 1) / m * m; };
    blocks += round_up(comp.width_in_blocks, comp.h_samp_factor) * round_up(comp.height_in_blocks, comp.v_samp_factor);
  }
  return kRowBuffers + blocks * sizeof(JBLOCK);
}

// Stored CMYK is inverted (as Adobe writers store it) when an Adobe marker
// is present, plain otherwise.
void CmykToRgb(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
    int c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
    out[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    out[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
  }
}

bool TurnsSideways(int orientation) { return orientation >= 5; }

// Puts decoded rows where the Exif orientation says they belong, so the
// raster stands upright. Rows of an upright or a flipped picture can be
// decoded in place; a picture turned sideways is written a band of rows at a
// time, so that each raster row takes a run of pixels at once.
class OrientedRows {
 public:
  static constexpr int kBand = SidewaysBand::kMaxRows;

  // `band_pixel` bytes a pixel in the band rows handed to Put: 3, or 4 when
  // the library writes colour rows with a filler byte.
  OrientedRows(TBitmap* out, int orientation, int width, int height, int band_pixel)
      : out_(out), orientation_(orientation), width_(width), height_(height), band_pixel_(band_pixel) {}

  int Band() const { return TurnsSideways(orientation_) ? kBand : 1; }

  std::uint8_t* InPlace(int y) {
    if (orientation_ == 1) return out_->ScanLine(y);
    if (orientation_ == 4) return out_->ScanLine(height_ - 1 - y);
    return nullptr;
  }

  // Rows y .. y + count - 1 of the stored picture.
  void Put(int y, int count, const JSAMPARRAY rows) {
    if (!TurnsSideways(orientation_)) {
      for (int i = 0; i < count; ++i) {
        const int dy = orientation_ == 3 ? height_ - 1 - (y + i) : y + i;
        const std::uint8_t* in = rows[i];
        std::uint8_t* p = out_->ScanLine(dy) + (width_ - 1) * 3;  // 2 and 3: mirrored
        for (int x = 0; x < width_; ++x, in += 3, p -= 3) p[0] = in[0], p[1] = in[1], p[2] = in[2];
      }
      return;
    }
    const bool reversed_columns = orientation_ == 6 || orientation_ == 7;
    PutSideways(*out_, {rows, count, width_, band_pixel_}, reversed_columns ? height_ - y - count : y,
                orientation_ == 7 || orientation_ == 8, reversed_columns);
  }

 private:
  TBitmap* out_;  // none while the rows go to a reading
  int orientation_, width_, height_, band_pixel_;
};

// Reads a file of several scans whole, scan by scan, under WatchScans.
int StartDecompress(Decoder& d) {
  if (setjmp(d.err.jump)) return d.err.pub.msg_code ? d.err.pub.msg_code : -1;
  jpeg_start_decompress(&d.cinfo);
  return 0;
}

// Where decoded rows go: into `bitmap` as the orientation says, or, for an
// upright picture, straight to `reading` row by row.
int DecodeRows(Decoder& d, TBitmap* bitmap, PictureReading* reading) {
  if (setjmp(d.err.jump)) return d.err.pub.msg_code ? d.err.pub.msg_code : -1;
  const JDIMENSION width = d.cinfo.output_width;
  const int components = d.cinfo.output_components;
  const bool rgbx = d.cinfo.out_color_space == JCS_EXT_RGBX;
  OrientedRows rows(bitmap, bitmap ? d.orientation : 1, static_cast<int>(width),
                    static_cast<int>(d.cinfo.output_height), rgbx ? 4 : 3);
  auto buffer = [&](JDIMENSION bytes, int count) {
    return (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE, bytes, count);
  };
  // Colour rows go straight into the raster (or the reading's row) where
  // they can, or straight into the band; others through a row the library
  // frees.
  const bool direct = components == 3 || rgbx;
  JSAMPROW samples = direct ? nullptr : buffer(width * components, 1)[0];
  JSAMPARRAY band = reading || (bitmap && rows.InPlace(0)) ? nullptr : buffer(width * (rgbx ? 4 : 3), rows.Band());
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    const int y = static_cast<int>(d.cinfo.output_scanline);
    std::uint8_t* out = reading ? reading->Place(y) : rows.InPlace(y);
    int count = 0;
    do {
      if (direct && !out) {
        count += static_cast<int>(jpeg_read_scanlines(&d.cinfo, band + count, rows.Band() - count));
        continue;
      }
      std::uint8_t* target = out ? out : band[count];
      if (direct) {
        jpeg_read_scanlines(&d.cinfo, &target, 1);
      } else {
        jpeg_read_scanlines(&d.cinfo, &samples, 1);
        if (components == 1) {
          std::uint8_t* p = target;
          for (JDIMENSION x = 0; x < width; ++x, p += 3) p[0] = p[1] = p[2] = samples[x];
        } else {
          CmykToRgb(samples, target, width, d.cinfo.saw_Adobe_marker);
        }
      }
      ++count;
    } while (!out && count < rows.Band() && d.cinfo.output_scanline < d.cinfo.output_height);
    if (reading)
      reading->Put(y);
    else if (!out)
      rows.Put(y, count, band);
  }
  jpeg_finish_decompress(&d.cinfo);
  return 0;
}

}  // namespace

void ReadJpeg(std::string_view stream, PictureReading& reading, bool smoothing) {
  Decoder d;
  int code = ReadHeader(d, stream, smoothing);
  std::unique_ptr<TBitmap> bitmap;
  std::uint64_t raster = 0, decoder = 0;
  JDIMENSION width = 0, height = 0;
  bool sideways = false;
  if (code == 0) {
    try {
      // Made smaller as it is read (the IDCT scaled: 1/2, 1/4, 1/8) where
      // what is wanted of it does as well with that.
      sideways = TurnsSideways(d.orientation);
      const int upright_width = static_cast<int>(sideways ? d.cinfo.image_height : d.cinfo.image_width);
      const int upright_height = static_cast<int>(sideways ? d.cinfo.image_width : d.cinfo.image_height);
      const int may = reading.MayReduce(upright_width, upright_height);
      const int reduced = may >= 8 ? 8 : may >= 4 ? 4 : may >= 2 ? 2 : 1;
      if (reduced > 1) {
        d.cinfo.scale_denom = static_cast<unsigned>(reduced);
        jpeg_calc_output_dimensions(&d.cinfo);
      }
      width = d.cinfo.output_width;
      height = d.cinfo.output_height;
      TBitmap::CheckSize(width, height);
      raster = RasterBytes(width, height);
      decoder = DecoderBytes(d.cinfo);
      CheckLoadMemory(width, height, stream.size() + raster + decoder);
      // The library refuses (no backing store) rather than go past the bound.
      d.cinfo.mem->max_memory_to_use = static_cast<long>(kMaxLoadBytes - kProgramBytes - stream.size() - raster);
      // Colour rows of a picture turned sideways come with a filler byte,
      // so that they are moved a pixel at a time.
      if (sideways && d.cinfo.out_color_space == JCS_RGB) d.cinfo.out_color_space = JCS_EXT_RGBX;
      reading.Begin(upright_width, upright_height, reduced, static_cast<int>(sideways ? height : width),
                    static_cast<int>(sideways ? width : height));
    } catch (...) {
      jpeg_destroy_decompress(&d.cinfo);
      throw;
    }
    code = StartDecompress(d);
  }
  if (code == 0) {
    // An upright picture's rows go to the reading as they come; another's
    // are turned in a raster of their own, made only once every scan has
    // been read and found within bounds.
    try {
      if (d.orientation != 1)
        bitmap = TBitmap::ToBeFilled(static_cast<int>(sideways ? height : width), static_cast<int>(sideways ? width : height));
      code = DecodeRows(d, bitmap.get(), bitmap ? nullptr : &reading);
    } catch (...) {
      jpeg_destroy_decompress(&d.cinfo);
      throw;
    }
  }
  if (d.created) jpeg_destroy_decompress(&d.cinfo);
  if (d.too_many_scans)
    throw EInvalidGraphic(Ansi("JPEG エラー: スキャンが ") + std::to_string(kMaxJpegScans) + Ansi(" を超えています"));
  if (d.too_much_work) throw EInvalidGraphic(Ansi("JPEG エラー: スキャンの処理量が上限を超えています"));
  if (code == JERR_NO_BACKING_STORE) throw TooMuchMemory(width, height, stream.size() + raster + decoder);
  // The library's own allocation failed: memory, not the file, ran out.
  if (code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
  if (code != 0) throw EJPEG(code);
  if (bitmap) reading.PutWhole(std::move(bitmap));
}

std::unique_ptr<TBitmap> DecodeJpeg(std::string_view stream, bool smoothing) {
  PictureReading reading({});
  ReadJpeg(stream, reading, smoothing);
  return reading.Take().whole;
}

const PictureFormatEntry kJpegFormat = {
    PictureFormat::kJpeg, {".jpg", ".jpeg"}, {".jfif", ".jpe"}, "image/jpeg",
    [](std::string_view file) { return file.starts_with("\xFF\xD8\xFF"); },
    [](std::string_view file, PictureReading& reading) { ReadJpeg(file, reading); },
};
