#pragma once
// What a load makes of a picture, all in the one pass that decodes it
// (PictureReading.h): the picture itself, at its own size, with its
// overview where it is large; a square of it drawn at given sides, pixel
// for pixel as PictureFrame::Render draws them; the small copy
// PictureFrame::Preview draws from. A program that needs only the square
// (the exporter's --fit and --crop) asks for no picture, and where it may
// (the modern board) lets the decoder make the picture smaller as it reads,
// as long as each side keeps as many pixels as it needs.
//
// What a load made: DecodedPicture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/PictureFrame.h"
#include "platform/graphics/TBitmap.h"

struct PictureWanted {
  enum class Square : std::uint8_t { kNone, kCentred, kGiven };

  // The picture itself, with its overview where it is large.
  bool whole = true;
  // The square drawn: none, the centred one PictureFrame starts with, or
  // `given`, in the picture's own pixels (upright).
  Square square = Square::kNone;
  SquareFrame given;
  // The sides the square is drawn at, each as PictureFrame::Render draws it.
  std::vector<int> sides;
  // Without the picture itself: the picture may be decoded up to as many
  // times smaller as keeps the square at least as large as every side.
  bool may_reduce = false;
  // The side whose previews PictureFrame::Preview draws from its small
  // copy, which is made too; 0 for none.
  int preview_side = 0;

  // As text for a child's command line, and back (nothing for text that
  // says nothing sound).
  std::string Encode() const;
  static std::optional<PictureWanted> Decode(std::string_view text);

  // The most times smaller a picture of `width` x `height` may be decoded
  // for this: 1 unless `may_reduce`.
  int MayReduce(int width, int height) const;
  // The square to draw in a picture of `width` x `height`, if it lies
  // inside.
  std::optional<SquareFrame> SquareIn(int width, int height) const;
};

// What a load made of a picture, as PictureWanted asked.
struct DecodedPicture {
  // The picture's own size, upright.
  int width = 0, height = 0;
  // The picture itself, with its overview; none unless wanted.
  std::unique_ptr<TBitmap> whole;
  // The square drawn (size 0: none, as it lies outside), and its renders,
  // one for each side asked for, in that order.
  SquareFrame square;
  std::vector<std::unique_ptr<TBitmap>> renders;
  // The small copy previews are drawn from, when one was wanted and the
  // picture is large enough to need one.
  std::unique_ptr<TBitmap> preview;
  // How many times smaller the picture was read.
  int reduced = 1;

  // What PictureFrame takes of it: the renders, by side, and the small copy.
  MadeRenders Renders(const PictureWanted& wanted);
};
