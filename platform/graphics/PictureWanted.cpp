/*
 * Turns a request for a picture into text and back, and answers what it means for a picture of a
 * known size. Decode checks form and ranges only; whether the given square fits is settled by
 * SquareIn, once the size is known. MayReduce builds on SquareIn, and Renders repacks the results
 * for a PictureFrame.
 */
#include "platform/graphics/PictureWanted.h"

#include <algorithm>
#include <charconv>

namespace {

// Reads a whole number at `at` in `text`, moving past it; false when there
// is none.
bool Number(std::string_view text, size_t& at, int& value) {
  // from_chars takes a minus sign but no plus or leading space, and a number too large for an int
  // is an error, so it gives false and leaves `at` alone.
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + at) return false;
  at = static_cast<size_t>(end - text.data());
  return true;
}

bool Take(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// The most sides a load draws, and the largest side: far more than any
// front end asks for.
constexpr size_t kMaxSides = 4;
constexpr int kMaxSide = 8192;

}  // namespace

// "W,S,L,T,Z,R,P:A,B,..." : whole, square (0 none, 1 centred, 2 given),
// the given square, may_reduce, preview side, then the sides.
std::string PictureWanted::Encode() const {
  // All seven numbers are written even when unused, as Decode expects each. A centred square at
  // 256 and 512, reducible, without picture or preview, is "0,1,0,0,0,1,0:256,512".
  std::string text = std::to_string(whole ? 1 : 0) + "," + std::to_string(static_cast<int>(square)) + "," +
                     std::to_string(given.left) + "," + std::to_string(given.top) + "," + std::to_string(given.size) +
                     "," + std::to_string(may_reduce ? 1 : 0) + "," + std::to_string(preview_side) + ":";
  for (size_t i = 0; i < sides.size(); ++i) text += (i ? "," : "") + std::to_string(sides[i]);
  return text;
}

std::optional<PictureWanted> PictureWanted::Decode(std::string_view text) {
  PictureWanted w;
  size_t at = 0;
  int whole = 0, square = 0, reduce = 0;
  if (!Number(text, at, whole) || !Take(text, at, ',') || !Number(text, at, square) || !Take(text, at, ',') ||
      !Number(text, at, w.given.left) || !Take(text, at, ',') || !Number(text, at, w.given.top) ||
      !Take(text, at, ',') || !Number(text, at, w.given.size) || !Take(text, at, ',') || !Number(text, at, reduce) ||
      !Take(text, at, ',') || !Number(text, at, w.preview_side) || !Take(text, at, ':'))
    return std::nullopt;
  // Checked before the cast below, so that `square` only ever becomes one of the three named
  // values.
  if (whole < 0 || whole > 1 || square < 0 || square > 2 || reduce < 0 || reduce > 1 || w.preview_side < 0 ||
      w.preview_side > kMaxSide)
    return std::nullopt;
  w.whole = whole == 1;
  w.square = static_cast<Square>(square);
  w.may_reduce = reduce == 1;
  while (at < text.size()) {
    int side = 0;
    // A comma is needed before each side but the first, so "256," fails for want of a number,
    // while nothing after the colon means no sides.
    if ((!w.sides.empty() && !Take(text, at, ',')) || !Number(text, at, side) || side < 1 || side > kMaxSide ||
        w.sides.size() == kMaxSides)
      return std::nullopt;
    w.sides.push_back(side);
  }
  return w;
}

std::optional<SquareFrame> PictureWanted::SquareIn(int width, int height) const {
  switch (square) {
    case Square::kNone: return std::nullopt;
    case Square::kCentred:
      if (width < 1 || height < 1) return std::nullopt;
      return PictureFrame::Centred(width, height);
    case Square::kGiven:
      if (!PictureFrame::Inside(width, height, given)) return std::nullopt;
      return given;
  }
  return std::nullopt;
}

int PictureWanted::MayReduce(int width, int height) const {
  if (whole || !may_reduce || sides.empty()) return 1;
  const std::optional<SquareFrame> s = SquareIn(width, height);
  if (!s) return 1;
  // The sides must be at least 1, as Decode ensures, for the loop to end. A square of 3000 with
  // largest side 512 gives 1500, then 750, and stops before 375: 4 times smaller.
  const int largest = *std::max_element(sides.begin(), sides.end());
  int times = 1;
  while (s->size / (times * 2) >= largest) times *= 2;
  return times;
}

MadeRenders DecodedPicture::Renders(const PictureWanted& wanted) {
  MadeRenders made;
  made.square = square;
  // Paired by position; there are no renders when the square lay outside. The bitmaps are moved
  // out, so a second call would find only null ones.
  for (size_t i = 0; i < renders.size() && i < wanted.sides.size(); ++i)
    made.sides.emplace_back(wanted.sides[i], std::move(renders[i]));
  made.preview = std::move(preview);
  return made;
}
