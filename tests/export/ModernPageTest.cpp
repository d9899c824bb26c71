// The modern page's board for players without scripts and the sender's
// message: the shuffle it starts from, which tiles look alike and when a
// board looks whole, the message's rule, the markup that carries them, and
// the exporter's options for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <regex>
#include <set>

#include "export/BoardShuffle.h"
#include "export/ModernPage.h"
#include "export/PuzzleKey.h"
#include "export/SenderMessage.h"
#include "export/TileLooks.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Whether `board` can be solved, counted the textbook way: inversions of the
// tiles, and for an even grid the gap's row from the bottom.
bool Solvable(const std::vector<int>& board, int grid) {
  int inversions = 0;
  for (size_t i = 0; i < board.size(); ++i)
    for (size_t j = i + 1; j < board.size(); ++j) inversions += board[i] && board[j] && board[i] > board[j];
  if (grid % 2) return inversions % 2 == 0;
  const int gap_row_from_bottom = grid - static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin()) / grid;
  return (inversions + gap_row_from_bottom) % 2 == 1;
}

// The page with its data: addresses taken out, as the page's own weight.
std::string WithoutPictures(std::string page) {
  return std::regex_replace(page, std::regex("data:image/jpeg;base64,[A-Za-z0-9+/=]*"), "");
}

}  // namespace

TEST(SendersMessage, OneParagraphOfTwoHundredCharactersAsPeopleSeeThem) {
  const std::string a199(199, 'a');
  const std::string flag = "\U0001F1EF\U0001F1F5";                                       // 🇯🇵: two letters
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";  // four people, three joiners
  const std::string accented = "e\u0301";                                               // e and its accent
  const std::string hangul = "\u1112\u1161\u11AB";                                      // 한 as three jamo
  struct Case {
    std::string typed;
    std::optional<std::string> kept;
  } cases[] = {
      {"", ""},
      {"ありがとう", "ありがとう"},
      {"a\r\nb\rc\nd\xC2\x85" "e\xE2\x80\xA8" "f\xE2\x80\xA9g", "a\nb\nc\nd\ne\nf\ng"},  // every line break, once
      {"\r\n\r\n", "\n\n"},
      {"x\x01\x1By\tz\x7F\xC2\x9F!", "xyz!"},  // control characters dropped, tab too
      {"<b>&\"'", "<b>&\"'"},                  // text: the page escapes it
      {std::string(201, 'x'), std::string(200, 'x')},
      {std::string(10000, 'x'), std::string(200, 'x')},
      {a199 + "😀b", a199 + "😀"},    // a character, not bytes
      {a199 + "\r\nb", a199 + "\n"},  // CR LF is one
      // What people see as one character is kept whole or cut whole.
      {a199 + flag + "b", a199 + flag},
      {a199 + family + family, a199 + family},
      {a199 + accented + "b", a199 + accented},
      {a199 + hangul + "b", a199 + hangul},
      {std::string(199, 'x') + flag + flag, std::string(199, 'x') + flag},
      {std::string(200, 'x') + "\u0301", std::string(200, 'x') + "\u0301"},  // the accent belongs to the 200th
      // Spaces and line breaks before the message count for nothing.
      {std::string(150, ' ') + std::string(300, 'y'), std::string(150, ' ') + std::string(200, 'y')},
      {"\n\u3000 \n" + std::string(250, 'z'), "\n\u3000 \n" + std::string(200, 'z')},
      {"ok\xFF", std::nullopt},                           // not UTF-8
      {"\xED\xA0\x80", std::nullopt},                     // a surrogate
      {std::string(300, 'x') + "\xC0\xAF", std::nullopt},  // cut, but still to be UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(KeepSenderMessage(c.typed), c.kept) << testing::PrintToString(c.typed);

  // Counted as cut; shown without the spaces and line breaks around it.
  EXPECT_EQ(SenderMessageCharacters(""), 0);
  EXPECT_EQ(SenderMessageCharacters("  \n" + flag + family + accented + hangul + " x"), 6);
  EXPECT_EQ(SenderMessageCharacters(std::string(20, ' ')), 0);
  EXPECT_EQ(SenderMessageShown(" \n\u3000a b\n\n c\u00A0 \n"), "a b\n\n c");
  EXPECT_EQ(SenderMessageShown(" \n "), "");
}

TEST(TileLooks, TilesOfTheSameBytesLookAlikeUnlessNumbered) {
  const std::vector<std::string> tiles = {"A", "blank", "B", "blank", "blank", "A"};
  EXPECT_EQ(TileLooks(tiles, false), (std::vector<int>{1, 2, 3, 2, 2, 1}));
  EXPECT_EQ(TileLooks(tiles, true), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(AllLookAlike(TileLooks(tiles, false)));
  EXPECT_TRUE(AllLookAlike(TileLooks(std::vector<std::string>(9, "blank"), false)));
  EXPECT_FALSE(AllLookAlike(TileLooks(std::vector<std::string>(9, "blank"), true)));

  // A 3 x 3 whose tiles 2, 3, 5, 6 and 9 are blank (a character in the top
  // left corner, another below it): a board looks whole when every tile
  // stands where its picture belongs, the gap anywhere its own tile's
  // picture belongs.
  const std::vector<int> looks = TileLooks({"a", "_", "_", "b", "_", "_", "c", "d", "_"}, false);
  struct Case {
    std::vector<int> board;
    bool whole;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 0}, true},
      {{1, 5, 2, 4, 3, 6, 7, 8, 0}, true},   // blank tiles swapped
      {{1, 2, 3, 4, 5, 0, 7, 8, 6}, true},   // the gap where a blank belongs
      {{1, 2, 3, 4, 0, 6, 7, 8, 5}, true},
      {{1, 2, 3, 4, 5, 6, 0, 8, 7}, false},  // the gap where "c" belongs
      {{4, 2, 3, 1, 5, 6, 7, 8, 0}, false},
      {{1, 2, 3, 4, 5, 6, 8, 7, 0}, false},
      {{2, 1, 3, 4, 5, 6, 7, 8, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksSolved(c.board, looks), c.whole) << testing::PrintToString(c.board);
  // Numbered, each tile is its own again.
  EXPECT_FALSE(LooksSolved({1, 5, 2, 4, 3, 6, 7, 8, 0}, TileLooks({"a", "_", "_", "b", "_", "_", "c", "d", "_"}, true)));
}

TEST(PuzzleKey, TheSameTilesTheSameKeyAndOtherTilesAnother) {
  const std::vector<std::string> tiles = {"one", "two", "three", "four"};
  EXPECT_EQ(PuzzleKey(tiles, false), "87e47486b47fafd8");  // FNV-1a as written out by hand: the same everywhere
  EXPECT_EQ(PuzzleKey(tiles, false), PuzzleKey(std::vector<std::string>(tiles), false));
  EXPECT_NE(PuzzleKey(tiles, true), PuzzleKey(tiles, false));
  EXPECT_NE(PuzzleKey({"one", "two", "three", "fouR"}, false), PuzzleKey(tiles, false));
  EXPECT_NE(PuzzleKey({"onet", "wo", "three", "four"}, false), PuzzleKey(tiles, false));  // where one ends counts
}

// Every tile its own picture.
std::vector<int> Distinct(int grid) {
  std::vector<int> looks(static_cast<size_t>(grid * grid));
  std::iota(looks.begin(), looks.end(), 1);
  return looks;
}

TEST(BoardShuffle, EverySeedGivesASolvableBoardThatIsNotSolvedAndTheSameOnEveryPlatform) {
  for (int grid = 3; grid <= 6; ++grid) {
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
      const std::vector<int> board = ShuffledBoard(grid, seed, Distinct(grid));
      std::vector<int> sorted = board;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < grid * grid; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << grid << " " << seed;
      ASSERT_TRUE(Solvable(board, grid)) << grid << " " << seed << ": " << testing::PrintToString(board);
      std::vector<int> solved(sorted.begin() + 1, sorted.end());
      solved.push_back(0);
      ASSERT_NE(board, solved) << grid << " " << seed;
      ASSERT_EQ(ShuffledBoard(grid, seed, Distinct(grid)), board);
      seen.insert(board);
    }
    EXPECT_GE(seen.size(), 195u) << grid;  // seeds give boards of their own
  }
  // Our own generator and reduction: these boards on Linux, Windows and in
  // the browser alike.
  EXPECT_EQ(ShuffledBoard(3, 1, Distinct(3)), (std::vector<int>{1, 5, 4, 6, 2, 0, 8, 7, 3}));
  EXPECT_EQ(ShuffledBoard(4, 1, Distinct(4)), (std::vector<int>{11, 2, 5, 10, 14, 15, 13, 4, 3, 1, 0, 7, 6, 12, 8, 9}));
}

TEST(BoardShuffle, NeverStartsOnABoardThatLooksWholeAndLeavesAllAlikeAsItIs) {
  // Most tiles blank, as a typed character's: 12 of 16, and all but the
  // gap's own.
  std::vector<int> mostly_blank(16, 2);
  mostly_blank[0] = 1, mostly_blank[4] = 5, mostly_blank[5] = 6, mostly_blank[15] = 16;
  std::vector<int> all_but_last(9, 1);
  all_but_last[8] = 9;
  for (const auto& [grid, looks] : {std::pair{4, mostly_blank}, std::pair{3, all_but_last}})
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
      const std::vector<int> board = ShuffledBoard(grid, seed, looks);
      ASSERT_TRUE(Solvable(board, grid)) << seed;
      ASSERT_FALSE(LooksSolved(board, looks)) << grid << " " << seed << ": " << testing::PrintToString(board);
    }
  EXPECT_EQ(ShuffledBoard(3, 7, std::vector<int>(9, 1)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

TEST(ModernPage, TheFormBoardStartsAsShuffledWithEachTilesHomesMarkedAndTheMessageAsText) {
  PuzzleOptions options;
  options.page = PageKind::kModern;
  options.grid = 3;
  options.message = "\n <b>&\"また\"</b>\n'ね' \n\n";
  // Tiles 2, 3 and 6 look alike.
  const std::vector<int> looks = {1, 2, 2, 4, 5, 2, 7, 8, 9};
  const ModernBoard board{ShuffledBoard(3, 1, looks), looks, "0123456789abcdef"};
  const std::vector<int>& start = board.start;
  const std::string page = ModernPage(TileAddresses("x", 9), options, board);
  // Per tile but the last, a radio button for every cell: every cell whose
  // own picture is the tile's marked, the starting one checked.
  for (int k = 1; k <= 8; ++k) {
    std::string expected;
    for (int cell = 0; cell < 9; ++cell) {
      expected += "<input type=radio name=t" + std::to_string(k) + " value=r" + std::to_string(cell / 3 + 1) + "c" +
                  std::to_string(cell % 3 + 1) + (looks[static_cast<size_t>(cell)] == looks[static_cast<size_t>(k - 1)] ? " class=h" : "") +
                  (start[static_cast<size_t>(cell)] == k ? " checked" : "") + ">";
    }
    EXPECT_NE(page.find("<img src=\"x" + std::to_string(k) + ".jpg\" alt=\"\" draggable=\"false\">" + expected + "</div>"),
              std::string::npos)
        << k;
  }
  EXPECT_NE(page.find("<div class=\"tile\" data-tile=\"9\"><img src=\"x9.jpg\" alt=\"\" draggable=\"false\"></div>"),
            std::string::npos);
  EXPECT_EQ(page.find("name=t9"), std::string::npos);
  size_t homes = 0;
  for (size_t at = page.find(" class=h"); at != std::string::npos; at = page.find(" class=h", at + 1)) ++homes;
  EXPECT_EQ(homes, 5u + 3u * 3u);  // five tiles with a home each, tiles 2, 3 and 6 with three
  EXPECT_NE(page.find("<div id=\"board\" data-grid=\"3\" data-puzzle=\"0123456789abcdef\""), std::string::npos);
  EXPECT_NE(page.find("<form id=\"puzzle\">"), std::string::npos);
  // The message as text, without the space around it; its line break kept.
  EXPECT_NE(page.find("<p id=\"sender-message\">&lt;b&gt;&amp;&quot;また&quot;&lt;/b&gt;\n&#39;ね&#39;</p>"),
            std::string::npos);
  options.message.clear();
  EXPECT_NE(ModernPage(TileAddresses("x", 9), options, board).find("<p id=\"sender-message\"></p>"), std::string::npos);
  // Every tile alike: the page says there is nothing to solve.
  const std::string alike = ModernPage(TileAddresses("x", 9), options, {ShuffledBoard(3, 1, std::vector<int>(9, 1)),
                                                                          std::vector<int>(9, 1), "k"});
  EXPECT_NE(alike.find("<form id=\"puzzle\" class=\"alike\">"), std::string::npos);
}

TEST(ModernPage, TheOneFileWeighsAtMost100KBWithoutItsPicturesAt6x6) {
  TempDir dir;
  ASSERT_EQ(RunExporter({"--text", "春夏秋冬", "--page", "modern", "--grid", "6", "--numbers", "--single-file", "--message",
                         std::string(200, 'x'), dir / "six.htm"}),
            0);
  const std::string page = ReadBytes(dir / "six.htm");
  EXPECT_LE(WithoutPictures(page).size(), 100u * 1024) << WithoutPictures(page).size();
  EXPECT_GT(page.size() - WithoutPictures(page).size(), 100u * 1024);  // the pictures were there
}

TEST(ModernPage, TheExporterTakesAMessageAndASeed) {
  TempDir dir;
  const std::vector<std::string> modern = {"--text", "春", "--page", "modern", "--grid", "3", "--single-file"};
  auto with = [&](std::vector<std::string> extra, const std::string& output) {
    std::vector<std::string> args = modern;
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(output);
    return args;
  };
  // The same seed, the same file; none, a new shuffle each time.
  ASSERT_EQ(RunExporter(with({"--seed", "18446744073709551615"}, dir / "a.htm")), 0);
  ASSERT_EQ(RunExporter(with({"--seed", "18446744073709551615"}, dir / "b.htm")), 0);
  EXPECT_EQ(ReadBytes(dir / "a.htm"), ReadBytes(dir / "b.htm"));
  ASSERT_EQ(RunExporter(with({}, dir / "c.htm")), 0);
  ASSERT_EQ(RunExporter(with({}, dir / "d.htm")), 0);
  EXPECT_NE(ReadBytes(dir / "c.htm"), ReadBytes(dir / "d.htm"));

  // A message is cut and cleaned as the rule says, and is text.
  std::string err;
  ASSERT_EQ(RunExporter(with({"--message", "<i>\x01" + std::string(250, 'y')}, dir / "m.htm"), &err), 0) << err;
  EXPECT_NE(ReadBytes(dir / "m.htm").find("<p id=\"sender-message\">&lt;i&gt;" + std::string(197, 'y') + "</p>"),
            std::string::npos);

  // Refused before anything is written: a message that is not UTF-8, a
  // message or a seed for the classic page, a seed that is no number.
  ASSERT_EQ(RunExporter(with({"--message", "bad\xFF"}, dir / "w1.htm"), &err), 2);
  EXPECT_EQ(err.substr(0, err.find('\n')), "tessarine-export: --message is not UTF-8");
  for (std::vector<std::string> wrong : std::vector<std::vector<std::string>>{
           {"--text", "春", "--message", "hi", dir / "w2.htm"},
           {"--text", "春", "--seed", "1", dir / "w3.htm"},
           with({"--seed", "-1"}, dir / "w4.htm"),
           with({"--seed", "18446744073709551616"}, dir / "w5.htm"),
           with({"--seed", "1x"}, dir / "w6.htm"),
           with({"--message"}, "")}) {
    if (wrong.back().empty()) wrong.pop_back();
    EXPECT_EQ(RunExporter(wrong, &err), 2) << testing::PrintToString(wrong);
  }
  for (const char* name : {"w1", "w2", "w3", "w4", "w5", "w6"}) {
    EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".htm"))) << name;
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
}

TEST(ModernPage, ATypedCharactersBlankTilesAreInterchangeableAndABlankCanvasHasNothingToSolve) {
  TempDir dir;
  auto modern = [&](std::vector<std::string> args, const std::string& output, std::string* err) {
    args.insert(args.end(), {"--page", "modern", "--grid", "3", "--single-file", output});
    return RunExporter(args, err);
  };
  std::string err;
  // 春 fills the top left; the other tiles are blank, the same bytes.
  ASSERT_EQ(modern({"--text", "春", "--seed", "1"}, dir / "a.htm", &err), 0) << err;
  EXPECT_EQ(err, "");
  const std::string page = ReadBytes(dir / "a.htm");
  const std::regex radio("<input type=radio name=t(\\d) value=r(\\d)c(\\d)( class=h)?( checked)?>");
  std::map<int, std::set<int>> homes;
  std::map<int, int> at;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), radio); it != std::sregex_iterator(); ++it) {
    const int tile = std::stoi((*it)[1]), cell = (std::stoi((*it)[2]) - 1) * 3 + std::stoi((*it)[3]) - 1;
    if ((*it)[4].matched) homes[tile].insert(cell);
    if ((*it)[5].matched) at[tile] = cell;
  }
  ASSERT_EQ(homes.size(), 8u);
  EXPECT_EQ(homes[1], (std::set<int>{0}));  // 春 is its own
  size_t blank = 0;
  for (const auto& [tile, cells] : homes) blank += cells.size() > 1;
  EXPECT_GE(blank, 4u) << "blank tiles marked at each other's cells";
  // The shuffle never starts looking whole.
  bool whole = true;
  for (const auto& [tile, cell] : at) whole = whole && homes[tile].count(cell);
  EXPECT_FALSE(whole);

  // The same tiles, the same key, whatever the name and shuffle; another
  // text, another key.
  const auto key = [](const std::string& html) {
    const size_t at = html.find("data-puzzle=\"");
    return html.substr(at + 13, 16);
  };
  ASSERT_EQ(modern({"--text", "春", "--seed", "2"}, dir / "b.htm", &err), 0) << err;
  ASSERT_EQ(modern({"--text", "夏"}, dir / "c.htm", &err), 0) << err;
  EXPECT_EQ(key(ReadBytes(dir / "b.htm")), key(page));
  EXPECT_NE(key(ReadBytes(dir / "c.htm")), key(page));
  EXPECT_TRUE(std::regex_match(key(page), std::regex("[0-9a-f]{16}"))) << key(page);

  // A blank canvas: made, with a warning, and the page says so.
  ASSERT_EQ(modern({}, dir / "blank.htm", &err), 0);
  EXPECT_EQ(err, "どのタイルも同じ絵なので、このパズルにはそろえるものがありません\n");
  EXPECT_NE(ReadBytes(dir / "blank.htm").find("<form id=\"puzzle\" class=\"alike\">"), std::string::npos);
  // With numbers each tile is its own: something to solve.
  ASSERT_EQ(modern({"--numbers"}, dir / "numbered.htm", &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_NE(ReadBytes(dir / "numbered.htm").find("<form id=\"puzzle\">"), std::string::npos);
}
