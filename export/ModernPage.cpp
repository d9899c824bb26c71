/*
 * Fills the fixed page template with the board, the style, the script and the sender's message.
 * ModernPage writes one element per tile, with the radio buttons that let the form play without
 * script, and takes picture addresses from either TileAddresses or JpegDataAddress without telling
 * them apart.
 */
#include "export/ModernPage.h"

#include "export/ModernPageFiles.h"

namespace {

// Replaces the first occurrence only; a field that is not in the text changes nothing.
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
    // Three bytes make four digits of 6 bits, and missing bytes count as zero: "M" (0x4D) gives 19
    // and 16, so "TQ" and then "==".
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

// Text as the page shows it, never markup.
std::string EscapedText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      // Each character is read once from the input, so the & of an escape just written is not
      // escaped again.
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The message without the spaces and line breaks around it.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

// Rows and columns count from 1: cell 5 of a 4 x 4 board is "r2c2".
std::string Cell(int cell, int grid) {
  return "r" + std::to_string(cell / grid + 1) + "c" + std::to_string(cell % grid + 1);
}

}  // namespace

// `addresses` and `start` must each hold at least grid x grid entries, as both are read without a
// check.
std::string ModernPage(const std::vector<std::string>& addresses, const PuzzleOptions& options,
                       const std::vector<int>& start) {
  const int grid = options.grid, last = grid * grid;
  std::string tiles;
  for (int k = 1; k <= last; ++k) {
    const std::string number = std::to_string(k);
    tiles += "<div class=\"tile\" data-tile=\"" + number + "\"";
    if (k < last) tiles += " role=\"radiogroup\" aria-label=\"タイル " + number + "\"";
    tiles += "><img src=\"" + addresses[static_cast<size_t>(k - 1)] + "\" alt=\"\" draggable=\"false\">";
    if (options.numbers) tiles += "<span class=\"number\" aria-hidden=\"true\">" + number + "</span>";
    // The form's board: where the tile may stand, where it stands first and
    // where it belongs. The gap's own tile never moves.
    if (k < last)
      for (int cell = 0; cell < last; ++cell) {
        // A tile's buttons share one name, so the browser keeps exactly one cell chosen for it. A
        // 4 x 4 board has 15 x 16 = 240 of them.
        tiles += "<input type=radio name=t" + number + " value=" + Cell(cell, grid);
        if (cell == k - 1) tiles += " class=h";
        if (start[static_cast<size_t>(cell)] == k) tiles += " checked";
        tiles += ">";
      }
    tiles += "</div>\n";
  }
  std::string page = kModernPageHtml;
  Replace(page, "@STYLE@", kModernPageCss);
  Replace(page, "@SCRIPT@", kModernPageJs);
  Replace(page, "@GRID@", std::to_string(grid));
  Replace(page, "@TILES@", tiles);
  // The message goes in last, so "@GRID@" typed by the sender stays plain text.
  Replace(page, "@MESSAGE@", EscapedText(Trimmed(options.message)));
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
