// The font engine on Windows: GDI, in the font the name gives, anti-aliased
// in grey (no colour fringes in the tiles). Where the font is missing,
// Windows' own font substitution applies. The cell and the baseline follow
// the face's typographic metrics, as on the other platforms, so that a
// stamp stands where it stands there.
#include "platform/windows/WindowsApi.h"

#include <cmath>
#include <map>
#include <vector>

#include "platform/graphics/FontEngine.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsServices.h"

namespace {

// One font at one pixel size, as Get caches it. Where the typographic ascent differs from GDI's
// own, Render shifts the text by the difference.
struct Face {
  HFONT font = nullptr;
  int ascent = 0;       // typographic, in pixels
  int descent = 0;
  int gdi_ascent = 0;   // where GDI puts the baseline below the top it is given
  std::string family;
};

// Layout measures and Render draws through one shared memory DC, so each selects the font it needs
// first. A TextLayout points into faces_ and must not be rendered after this engine is gone.
class GdiFonts final : public FontEngine {
 public:
  GdiFonts() : dc_(CreateCompatibleDC(nullptr)) {}
  ~GdiFonts() override {
    for (auto& [key, face] : faces_) DeleteObject(face.font);
    DeleteDC(dc_);
  }

  std::string FaceFamily(const AnsiString& name) override { return Get(name, 16).family; }

  TextLayout Layout(const AnsiString& font_name, int pixel_size, const AnsiString& text) override {
    TextLayout layout;
    layout.pixel_size = std::max(1, pixel_size);
    const Face& face = Get(font_name, layout.pixel_size);
    layout.face = const_cast<Face*>(&face);
    layout.ascent = face.ascent;
    layout.height = face.ascent + face.descent;
    // Get selects a font only when it creates it, so a cached face has to be selected here.
    SelectObject(dc_, face.font);
    int pen = 0;
    for (size_t pos = 0; pos < text.size();) {
      const size_t length = Cp932CharLength(text, pos);
      const char32_t cp = Cp932CharToCodePoint(text, pos, length);
      pos += length;
      // A character without a code point is measured and drawn as U+FFFD. CP932 maps to nothing
      // beyond 16 bits, so one wchar_t holds each character.
      const wchar_t c = cp ? static_cast<wchar_t>(cp) : L'\xFFFD';
      SIZE size{};
      GetTextExtentPoint32W(dc_, &c, 1, &size);
      // The index holds the UTF-16 unit, not a glyph number; Render rebuilds its string from it.
      layout.glyphs.push_back({static_cast<unsigned>(c), pen});
      pen += size.cx;
    }
    layout.width = pen;
    return layout;
  }

  void Render(TBitmap& bitmap, int x, int y, const TextLayout& layout, TColor color, const TRect& clip) override {
    const auto* face = static_cast<const Face*>(layout.face);
    if (!face || layout.glyphs.empty()) return;
    // The part of the bitmap the text may touch, drawn on in a DIB of its own.
    const int left = std::max(clip.Left, 0), top = std::max(clip.Top, 0);
    const int right = std::min(clip.Right, bitmap.Width()), bottom = std::min(clip.Bottom, bitmap.Height());
    if (right <= left || bottom <= top) return;
    const int w = right - left, h = bottom - top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return;
    auto* pixels = static_cast<std::uint8_t*>(bits);
    // The existing pixels go in first, because the anti-aliased edges blend with what lies
    // beneath. The bitmap stores red first and the DIB blue first, so the outer bytes swap here
    // and again on the way back.
    for (int row = 0; row < h; ++row) {
      const std::uint8_t* in = bitmap.ScanLine(top + row) + left * 3;
      std::uint8_t* out = pixels + static_cast<size_t>(row) * w * 4;
      for (int col = 0; col < w; ++col, in += 3, out += 4) out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 0;
    }
    HGDIOBJ old_bitmap = SelectObject(dc_, dib);
    SelectObject(dc_, face->font);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(GetRValue(color), GetGValue(color), GetBValue(color)));
    std::wstring text;
    for (const TextLayout::Glyph& g : layout.glyphs) text += static_cast<wchar_t>(g.index);
    std::vector<INT> advances;
    // The advances come from the measured positions, so the drawn text keeps the layout's width: x
    // of 0, 8 and 24 with width 32 gives 8, 16 and 8.
    for (size_t i = 0; i < layout.glyphs.size(); ++i)
      advances.push_back((i + 1 < layout.glyphs.size() ? layout.glyphs[i + 1].x : layout.width) - layout.glyphs[i].x);
    GdiFlush();
    // GDI puts the baseline gdi_ascent below the y it is given, so the difference moves it to y +
    // ascent. With y 10, top 0, ascent 14 and gdi_ascent 17, GDI gets 7 and the baseline falls on
    // 24.
    ExtTextOutW(dc_, x - left, y - top + face->ascent - face->gdi_ascent, 0, nullptr, text.c_str(),
                static_cast<UINT>(text.size()), advances.data());
    // GDI may batch the drawing; without the flush the loop below could read pixels not yet drawn.
    GdiFlush();
    for (int row = 0; row < h; ++row) {
      const std::uint8_t* in = pixels + static_cast<size_t>(row) * w * 4;
      std::uint8_t* out = bitmap.ScanLine(top + row) + left * 3;
      for (int col = 0; col < w; ++col, in += 4, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(dc_, old_bitmap);
    DeleteObject(dib);
  }

 private:
  const Face& Get(const AnsiString& name, int pixel_size) {
    auto key = std::make_pair(name, pixel_size);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    Face face;
    // The negative height asks for the em size in pixels; a positive one would set the cell
    // height.
    face.font = CreateFontW(-pixel_size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                            OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                            WideFromAnsi(name).c_str());
    SelectObject(dc_, face.font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    face.gdi_ascent = tm.tmAscent;
    face.ascent = tm.tmAscent;
    face.descent = tm.tmDescent;
    // The typographic metrics, in design units scaled as the other engines do.
    UINT size = GetOutlineTextMetricsW(dc_, 0, nullptr);
    // Zero means the font has no outline metrics, and the TEXTMETRIC values stay. otmDescent is
    // negative below the baseline, so its sign is turned: 14 and -2 give a height of 16.
    if (size > 0) {
      std::vector<char> buffer(size);
      auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
      if (GetOutlineTextMetricsW(dc_, size, otm) && otm->otmAscent - otm->otmDescent > 0) {
        face.ascent = otm->otmAscent;
        face.descent = -otm->otmDescent;
      }
    }
    wchar_t family[LF_FACESIZE] = {};
    GetTextFaceW(dc_, LF_FACESIZE, family);
    face.family = Utf8FromWide(family);
    // Map entries stay in place as others are added, so this reference, and the pointer Layout
    // keeps, hold until the engine is destroyed.
    return faces_.emplace(key, face).first->second;
  }

  HDC dc_;
  std::map<std::pair<AnsiString, int>, Face> faces_;
};

}  // namespace

std::unique_ptr<FontEngine> MakeGdiFonts() { return std::make_unique<GdiFonts>(); }
