#include "export/ModernPage.h"

#include "export/ModernPageFiles.h"

namespace {

void Replace(std::string& text, std::string_view field, std::string_view value) {
  const size_t at = text.find(field);
  if (at != std::string::npos) text.replace(at, field.size(), value);
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

}  // namespace

std::string ModernPage(const std::vector<std::string>& addresses, const PuzzleOptions& options) {
  std::string tiles;
  for (size_t k = 1; k <= addresses.size(); ++k) {
    const std::string number = std::to_string(k);
    tiles += "<button type=\"button\" class=\"tile\" data-tile=\"" + number + "\" tabindex=\"-1\"><img src=\"" +
             addresses[k - 1] + "\" alt=\"\" draggable=\"false\">";
    if (options.numbers) tiles += "<span class=\"number\" aria-hidden=\"true\">" + number + "</span>";
    tiles += "</button>\n";
  }
  std::string page = kModernPageHtml;
  Replace(page, "@STYLE@", kModernPageCss);
  Replace(page, "@GRID@", std::to_string(options.grid));
  Replace(page, "@TILES@", tiles);
  Replace(page, "@SCRIPT@", kModernPageJs);
  return page;
}

std::vector<std::string> TileAddresses(const std::string& base_in_url, int tiles) {
  std::vector<std::string> addresses;
  for (int k = 1; k <= tiles; ++k) addresses.push_back(base_in_url + std::to_string(k) + ".jpg");
  return addresses;
}

std::string JpegDataAddress(std::string_view jpeg) { return "data:image/jpeg;base64," + Base64(jpeg); }

std::string_view ModernPageStyle() { return kModernPageCss; }
std::string_view ModernPageScript() { return kModernPageJs; }
