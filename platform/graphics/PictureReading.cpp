/*
 * Feeds a picture's rows, as they are decoded, to scalers that make every wanted size in one pass.
 * Begin builds the scalers and lists in rows_ those that take the picture's own rows; the others
 * hang behind the overview's reducer. Rows then arrive through Place and Put, or all together
 * through PutWhole, and Take moves the results out, so it is called once, at the end.
 */
#include "platform/graphics/PictureReading.h"

PictureReading::PictureReading(PictureWanted wanted) : wanted_(std::move(wanted)) {}

PictureReading::~PictureReading() = default;

void PictureReading::Begin(int width, int height, int reduced, int out_width, int out_height) {
  made_.width = width;
  made_.height = height;
  made_.reduced = reduced;
  out_width_ = out_width;
  out_height_ = out_height;
  // With no pixels there is nothing to scale: no sinks are built and the made square keeps size 0.
  if (out_width < 1 || out_height < 1) return;

  // The picture read at its own size has the overview a kept picture has,
  // and each size is drawn from where PictureFrame draws it; read smaller,
  // everything comes from the rows as they are.
  overview_factor_ = reduced == 1 ? OverviewFactor(out_width, out_height) : 1;
  const bool overview = overview_factor_ > 1;
  const int overview_width = out_width / overview_factor_, overview_height = out_height / overview_factor_;
  // Gathered before the reducer is built, because it takes its list of sinks when constructed. The
  // lists hold plain pointers; renders_, preview_ and overview_ own the scalers.
  std::vector<RowSink*> from_overview;
  const std::optional<SquareFrame> square = wanted_.SquareIn(width, height);
  if (square) {
    made_.square = *square;
    for (int side : wanted_.sides) {
      RenderSource from = SourceOfRender(overview ? overview_factor_ : 0, *square, side);
      // The square is in full-size pixels but the rows are smaller: left 301 read 2 times smaller
      // becomes 150.5.
      if (reduced > 1) from = {false, square->left / double(reduced), square->top / double(reduced), square->size / double(reduced)};
      renders_.push_back(RowScaler::Square(from.overview ? overview_width : out_width,
                                           from.overview ? overview_height : out_height, from.left, from.top,
                                           from.size, side));
      (from.overview ? from_overview : rows_).push_back(renders_.back().get());
    }
  }
  if (reduced == 1 && wanted_.preview_side > 0) {
    const PreviewCopy copy = PreviewCopyOf(width, height, wanted_.preview_side);
    if (copy.needed) {
      preview_ = RowScaler::Cover(overview ? overview_width : out_width, overview ? overview_height : out_height,
                                  copy.width, copy.height);
      (overview ? from_overview : rows_).push_back(preview_.get());
    }
  }
  // When the picture is not kept and no size is drawn from the overview, the reducing is skipped.
  if (overview && (wanted_.whole || !from_overview.empty())) {
    overview_ = std::make_unique<BoxReducer>(out_width, out_height, overview_factor_, std::move(from_overview));
    rows_.push_back(overview_.get());
  }
}

// The picture's raster is made at its first row: a decoder that hands over
// a whole one never needs it.
std::uint8_t* PictureReading::Place(int y) {
  if (wanted_.whole) {
    if (!raster_) raster_ = TBitmap::ToBeFilled(out_width_, out_height_);
    return raster_->ScanLine(y);
  }
  // One row of three bytes a pixel, used again for each row, so a row must be Put before the next
  // is written.
  if (row_.empty()) row_.resize(static_cast<size_t>(out_width_) * 3);
  return row_.data();
}

// Place must have been called before, as it makes the memory read here.
void PictureReading::Put(int y) { Forward(y, wanted_.whole ? raster_->ScanLine(y) : row_.data()); }

void PictureReading::PutWhole(std::unique_ptr<TBitmap> raster) {
  // The rows are passed on before the raster is moved away or, if not wanted, freed on return.
  for (int y = 0; y < raster->Height(); ++y) Forward(y, raster->ScanLine(y));
  if (wanted_.whole) raster_ = std::move(raster);
}

void PictureReading::Whole(std::unique_ptr<TBitmap> raster) {
  Begin(raster->Width(), raster->Height(), 1, raster->Width(), raster->Height());
  PutWhole(std::move(raster));
}

void PictureReading::Forward(int y, const std::uint8_t* row) {
  // Rows must come in rising order: a RowScaler keeps only the few lines one target row needs, and
  // a BoxReducer starts its sums afresh at each block's first row.
  for (RowSink* sink : rows_) sink->Put(y, row);
}

DecodedPicture PictureReading::Take() {
  if (wanted_.whole && !raster_) raster_ = TBitmap::ToBeFilled(out_width_, out_height_);  // a picture of no rows
  if (raster_ && overview_) raster_->SetOverview(overview_->Take(), overview_factor_);
  made_.whole = std::move(raster_);
  // Kept in the order of the sides, by which DecodedPicture::Renders pairs them.
  for (auto& render : renders_) made_.renders.push_back(render->Take());
  if (preview_) made_.preview = preview_->Take();
  return std::move(made_);
}
