#pragma once
#include "platform/sysutils/Cp932.h"

// Four full-width spaces: drawn with the brush, they wipe the two boxes
// where a stamp stands.
inline const AnsiString& EraserText() {
  static const AnsiString text = Ansi("　　　　");
  return text;
}

// The stamp draws the field's first eight bytes: four on each line.
inline constexpr size_t kStampBytes = 8;
inline constexpr int kStampLeft = 1;
inline constexpr int kFirstLineTop = 1;
inline constexpr int kSecondLineTop = 162;
