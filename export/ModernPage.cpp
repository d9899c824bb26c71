/*
 * Fills the fields of the page template and returns the whole page as a string; writing it is left
 * to the caller. ModernPage makes one block of markup per tile from the board's start and looks,
 * with radio buttons that let the form play without script. TileAddresses and JpegDataAddress give
 * the two kinds of picture address an export passes in. The style and the script are stripped once
 * and shared by every page.
 */
#include "export/ModernPage.h"

#include <algorithm>

#include "export/ModernPageFiles.h"
#include "export/SenderMessage.h"
#include "export/TileLooks.h"

namespace {

// Changes the first occurrence alone, and does nothing if the field is absent.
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
    // The cast to unsigned keeps a byte such as 0xFF from sign-extending over the whole group. A
    // single last byte M (77) gives digits 19 and 16, then padding: TQ==.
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
  // Going byte by byte suits UTF-8: the bytes of a longer character are all 0x80 or above and
  // match no case.
  for (const char c : text) {
    switch (c) {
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

// The style or the script as the page carries them: without the comments
// and the indentation, which are for whoever reads the source (the style's
// comments are /* */, the script's whole lines or two spaces and //).
std::string Shipped(std::string_view source, bool style) {
  std::string text(source);
  if (style)
    for (size_t open = text.find("/*"); open != std::string::npos; open = text.find("/*", open))
      text.erase(open, text.find("*/", open) + 2 - open);
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = std::string_view(text).substr(at, end - at);
    at = end + 1;
    if (!style) line = line.substr(0, line.find("  //"));
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || (!style && line.substr(first, 2) == "//")) continue;
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    out.append(line).append("\n");
  }
  return out;
}

// Cells count from 0, rows and columns from 1: cell 5 of a 4 x 4 grid is r2c2.
std::string Cell(int cell, int grid) {
  return "r" + std::to_string(cell / grid + 1) + "c" + std::to_string(cell % grid + 1);
}

}  // namespace

std::string ModernPage(const std::vector<std::string>& addresses, const PuzzleOptions& options,
                       const ModernBoard& board) {
  const int grid = options.grid, last = grid * grid;
  const std::vector<int>& start = board.start;
  const auto looks = [&](int cell) { return board.looks[static_cast<size_t>(cell)]; };
  std::string tiles;
  for (int k = 1; k <= last; ++k) {
    const std::string number = std::to_string(k);
    tiles += "<div class=\"tile\" data-tile=\"" + number + "\"";
    if (k < last) tiles += " role=\"radiogroup\" aria-label=\"タイル " + number + "\"";
    tiles += "><img src=\"" + addresses[static_cast<size_t>(k - 1)] + "\" alt=\"\" draggable=\"false\">";
    if (options.numbers) tiles += "<span class=\"number\" aria-hidden=\"true\">" + number + "</span>";
    // The form's board: where the tile may stand, where it stands first and
    // where it may belong (every cell whose own picture is the tile's). The
    // gap's own tile never moves.
    if (k < last)
      for (int cell = 0; cell < last; ++cell) {
        // One name per tile, so a browser keeps one cell chosen for each; a 4 x 4 board has 15
        // such tiles with 16 buttons each.
        tiles += "<input type=radio name=t" + number + " value=" + Cell(cell, grid);
        if (looks(cell) == looks(k - 1)) tiles += " class=h";
        if (start[static_cast<size_t>(cell)] == k) tiles += " checked";
        tiles += ">";
      }
    tiles += "</div>\n";
  }
  std::string page = kModernPageHtml;
  Replace(page, "@STYLE@", ModernPageStyle());
  Replace(page, "@SCRIPT@", ModernPageScript());
  Replace(page, "@ALIKE@", AllLookAlike(board.looks) ? " class=\"alike\"" : "");
  Replace(page, "@GRID@", std::to_string(grid));
  Replace(page, "@KEY@", board.key);
  Replace(page, "@TILES@", tiles);
  // Put in last, so that a sender's text holding something like @TILES@ is not taken for a field.
  Replace(page, "@MESSAGE@", EscapedText(SenderMessageShown(options.message)));
  return page;
}

std::vector<std::string> TileAddresses(const std::string& base_in_url, int tiles) {
  std::vector<std::string> addresses;
  for (int k = 1; k <= tiles; ++k) addresses.push_back(base_in_url + std::to_string(k) + ".jpg");
  return addresses;
}

std::string JpegDataAddress(std::string_view jpeg) { return "data:image/jpeg;base64," + Base64(jpeg); }

std::string_view ModernPageStyle() {
  // Built at the first call and kept until the program ends, so the returned view stays valid.
  static const std::string style = Shipped(kModernPageCss, true);
  return style;
}

std::string_view ModernPageScript() {
  static const std::string script = Shipped(kModernPageJs, false);
  return script;
}
