#pragma once
// The layout of the tile stream, checked segment by segment against ITU-T
// T.81 Annex K: the markers in order, JFIF 1.01, the quantisation tables of
// quality 90, a baseline frame of the tile's size, the standard Huffman
// tables, one scan of all three components, nothing after EOI.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>


// ITU-T T.81 Annex K, tables K.1 and K.2, in natural order.
inline constexpr int kLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40,  57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35,  55,  64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
inline constexpr int kChrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Position in natural order of the k-th coefficient in zig-zag order.
inline constexpr int kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct Segment {
  int marker;
  std::string body;  // without the length field
};

// Splits a stream into its marker segments up to SOS, then checks that the
// stream ends with EOI and nothing after it.
inline std::vector<Segment> Segments(const std::string& s) {
  std::vector<Segment> out;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  EXPECT_EQ(byte(0), 0xFF);
  EXPECT_EQ(byte(1), 0xD8);
  out.push_back({0xD8, ""});
  size_t pos = 2;
  while (pos + 4 <= s.size()) {
    EXPECT_EQ(byte(pos), 0xFF);
    int marker = byte(pos + 1);
    size_t length = byte(pos + 2) << 8 | byte(pos + 3);
    out.push_back({marker, s.substr(pos + 4, length - 2)});
    pos += 2 + length;
    if (marker == 0xDA) break;
  }
  EXPECT_EQ(byte(s.size() - 2), 0xFF);
  EXPECT_EQ(byte(s.size() - 1), 0xD9);
  // No other marker in the entropy-coded data: every 0xFF is stuffed.
  for (size_t i = pos; i + 2 < s.size(); ++i) {
    if (byte(i) == 0xFF) {
      EXPECT_EQ(byte(i + 1), 0x00) << "at " << i;
    }
  }
  return out;
}

inline std::string ExpectedDqt(int table, const int* basic) {
  std::string body(1, static_cast<char>(table));
  for (int k = 0; k < 64; ++k) {
    int q = (basic[kZigZag[k]] * 20 + 50) / 100;
    body += static_cast<char>(std::clamp(q, 1, 255));
  }
  return body;
}

inline void ExpectBaselineJfif(const std::string& s, int width, int height) {
  std::vector<Segment> seg = Segments(s);
  std::vector<int> markers;
  for (const Segment& g : seg) markers.push_back(g.marker);
  ASSERT_EQ(markers, (std::vector<int>{0xD8, 0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));

  EXPECT_EQ(seg[1].body, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));
  EXPECT_EQ(seg[2].body, ExpectedDqt(0, kLuminance));
  EXPECT_EQ(seg[3].body, ExpectedDqt(1, kChrominance));
  std::string frame = "\x08";
  frame += {static_cast<char>(height >> 8), static_cast<char>(height), static_cast<char>(width >> 8),
            static_cast<char>(width)};
  EXPECT_EQ(seg[4].body, frame + std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10));
  // Class and id, then the standard code counts of Annex K.3.
  const std::string dht_heads[4] = {
      std::string("\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00", 17),
      std::string("\x10\x00\x02\x01\x03\x03\x02\x04\x03\x05\x05\x04\x04\x00\x00\x01\x7d", 17),
      std::string("\x01\x00\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00", 17),
      std::string("\x11\x00\x02\x01\x02\x04\x04\x03\x04\x07\x05\x04\x04\x00\x01\x02\x77", 17),
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(seg[5 + i].body.substr(0, 17), dht_heads[i]) << "DHT " << i;
  EXPECT_EQ(seg[9].body, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
}
