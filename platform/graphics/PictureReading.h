#pragma once
// Where a decoder puts a picture's rows, as it makes them: into the
// picture's raster where it is wanted, and on through every size wanted of
// it (PictureWanted.h), in the one pass, while each row is fresh. A decoder
// asks how much smaller it may make the picture, says what it makes, then
// either writes each row where Place says and puts it, top to bottom, or
// hands over the whole raster at once (a picture whose rows come in
// another order).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/PictureWanted.h"
#include "platform/graphics/Resample.h"
#include "platform/graphics/TBitmap.h"

class PictureReading {
 public:
  explicit PictureReading(PictureWanted wanted);
  ~PictureReading();
  PictureReading(const PictureReading&) = delete;
  PictureReading& operator=(const PictureReading&) = delete;

  // The most times smaller the picture of `width` x `height` (upright) may
  // be made for what is wanted: 1 unless a smaller one does as well.
  int MayReduce(int width, int height) const { return wanted_.MayReduce(width, height); }

  // The rows of the picture of `width` x `height` (upright) come next,
  // made `reduced` times smaller (at most MayReduce): `out_width` x
  // `out_height` of them.
  void Begin(int width, int height, int reduced, int out_width, int out_height);
  // Where row `y` may be written: the picture's own row where it is kept,
  // else a row of the reading's.
  std::uint8_t* Place(int y);
  // Row `y`, written at Place(y), is done.
  void Put(int y);
  // The whole (reduced) picture at once, made after Begin, instead of its
  // rows one by one.
  void PutWhole(std::unique_ptr<TBitmap> raster);
  // A picture a decoder made whole at its own size: Begin and PutWhole.
  void Whole(std::unique_ptr<TBitmap> raster);

  // What was made, once every row is in.
  DecodedPicture Take();

 private:
  void Forward(int y, const std::uint8_t* row);

  PictureWanted wanted_;
  DecodedPicture made_;
  std::unique_ptr<TBitmap> raster_;   // the picture's own, when kept
  std::vector<std::uint8_t> row_;     // a row written when the picture is not kept
  std::unique_ptr<BoxReducer> overview_;
  std::vector<std::unique_ptr<RowScaler>> renders_;  // in the order of the sides
  std::unique_ptr<RowScaler> preview_;
  std::vector<RowSink*> rows_;        // what takes the picture's rows
  int overview_factor_ = 1;
  int out_width_ = 0, out_height_ = 0;
};
