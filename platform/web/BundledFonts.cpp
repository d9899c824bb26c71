// The font engine in the browser: FreeType, with the faces the page brings.
#include "platform/web/BundledFonts.h"

#include <map>

#include "platform/graphics/FreeTypeFonts.h"

namespace {

class BundledFonts final : public FreeTypeFonts {
 public:
  void Add(const AnsiString& name, const std::string& family, std::string bytes) {
    faces_[name] = {family, std::move(bytes)};
  }

 protected:
  FaceFile Locate(const AnsiString& name) override {
    auto it = faces_.find(name);
    if (it == faces_.end()) it = faces_.begin();  // any face rather than none
    if (it == faces_.end()) return {};
    FaceFile file;
    file.family = it->second.family;
    file.bytes = it->second.bytes;
    return file;
  }

 private:
  struct Face {
    std::string family;
    std::string bytes;
  };
  std::map<AnsiString, Face> faces_;
};

BundledFonts& Engine() {
  static BundledFonts engine;
  return engine;
}

}  // namespace

FontEngine& FontEngine::Instance() { return Engine(); }

void AddBundledFont(const AnsiString& name, const std::string& family, std::string bytes) {
  Engine().Add(name, family, std::move(bytes));
}
