#pragma once
// Pixels with transparency as the canvas holds them: laid over white, as a
// browser shows them on a white page (the blend is done on the stored values).
#include <cstddef>
#include <cstdint>

inline void RgbaOverWhite(const std::uint8_t* rgba, std::uint8_t* rgb, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, rgba += 4, rgb += 3) {
    const unsigned alpha = rgba[3], clear = 255 - alpha;
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>((rgba[c] * alpha + 255 * clear + 127) / 255);
  }
}
