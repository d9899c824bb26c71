// The font engine on Linux: FreeType, with the faces found by fontconfig.
// The Windows font names are mapped, by aliases this program registers for
// itself, to metric-compatible faces: "ＭＳ ゴシック" to IPAGothic,
// "ＭＳ Ｐゴシック" to IPAPGothic, then other Japanese Gothic faces, then the
// generic families. Where the IPA faces lie where Debian installs them (the
// packages depend on them), they are taken from there straight away, and
// fontconfig, whose configuration takes longer to read than the rest of an
// export, is asked only for other names or when they are missing.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/freetype/FreeTypeFonts.h"
#include "platform/posix/PosixServices.h"

namespace {

const char kAliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>ＭＳ ゴシック</family>
    <prefer>
      <family>IPAGothic</family><family>IPAexGothic</family><family>TakaoGothic</family>
      <family>VL Gothic</family><family>Noto Sans Mono CJK JP</family><family>Noto Sans CJK JP</family>
    </prefer>
    <default><family>monospace</family></default>
  </alias>
  <alias binding="same">
    <family>ＭＳ Ｐゴシック</family>
    <prefer>
      <family>IPAPGothic</family><family>IPAexGothic</family><family>TakaoPGothic</family>
      <family>VL PGothic</family><family>Noto Sans CJK JP</family>
    </prefer>
    <default><family>sans-serif</family></default>
  </alias>
  <alias binding="same"><family>MS Gothic</family><accept><family>ＭＳ ゴシック</family></accept></alias>
  <alias binding="same"><family>MS PGothic</family><accept><family>ＭＳ Ｐゴシック</family></accept></alias>
</fontconfig>
)";

// The faces the aliases put first, where Debian's fonts-ipafont-gothic puts
// them.
struct KnownFace {
  const char* name;  // UTF-8
  const char* path;
  const char* family;
};
constexpr KnownFace kKnownFaces[] = {
    {"ＭＳ ゴシック", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "IPAPGothic"},
};

class FontconfigFonts final : public FreeTypeFonts {
 protected:
  FaceFile Locate(const AnsiString& name) override {
    const std::string utf8 = AnsiToUtf8(name);  // fontconfig speaks UTF-8
    for (const KnownFace& known : kKnownFaces)
      if (utf8 == known.name && ::access(known.path, R_OK) == 0) return {known.path, 0, known.family, {}};
    FaceFile found = Match(utf8);
    return found.path.empty() ? Match("sans-serif") : found;
  }

 private:
  // The configuration, read at first need, with the aliases. They hold
  // inside this process only.
  FcConfig* Config() {
    if (config_) return config_;
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) throw std::runtime_error("fontconfig cannot be initialised");
    FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
    FcConfigSetCurrent(config_);
    return config_;
  }

  FaceFile Match(const std::string& family) {
    FcConfig* config = Config();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FaceFile found;
    if (match) {
      FcChar8* value = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) found.path = reinterpret_cast<char*>(value);
      if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) found.family = reinterpret_cast<char*>(value);
      FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
      FcPatternDestroy(match);
    }
    return found;
  }

  FcConfig* config_ = nullptr;
};

}  // namespace

std::unique_ptr<FontEngine> MakeFontconfigFonts() { return std::make_unique<FontconfigFonts>(); }
