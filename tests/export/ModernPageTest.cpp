// The modern page's board for players without scripts and the sender's
// message: the shuffle it starts from, the message's rule, the markup that
// carries both, and the exporter's options for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "export/BoardShuffle.h"
#include "export/ModernPage.h"
#include "export/SenderMessage.h"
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

TEST(SendersMessage, OneParagraphOfTwoHundredCharactersOfText) {
  const std::string a199(199, 'a');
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
      {a199 + "😀b", a199 + "😀"},                  // a character, not bytes
      {a199 + "\r\nb", a199 + "\n"},                // CR LF is one
      {"ok\xFF", std::nullopt},                     // not UTF-8
      {"\xED\xA0\x80", std::nullopt},               // a surrogate
      {std::string(300, 'x') + "\xC0\xAF", std::nullopt},  // cut, but still to be UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(KeepSenderMessage(c.typed), c.kept) << testing::PrintToString(c.typed);
}

TEST(BoardShuffle, EverySeedGivesASolvableBoardThatIsNotSolvedAndTheSameOnEveryPlatform) {
  for (int grid = 3; grid <= 6; ++grid) {
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
      const std::vector<int> board = ShuffledBoard(grid, seed);
      std::vector<int> sorted = board;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < grid * grid; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << grid << " " << seed;
      ASSERT_TRUE(Solvable(board, grid)) << grid << " " << seed << ": " << testing::PrintToString(board);
      std::vector<int> solved(sorted.begin() + 1, sorted.end());
      solved.push_back(0);
      ASSERT_NE(board, solved) << grid << " " << seed;
      ASSERT_EQ(ShuffledBoard(grid, seed), board);
      seen.insert(board);
    }
    EXPECT_GE(seen.size(), 195u) << grid;  // seeds give boards of their own
  }
  // Our own generator and reduction: these boards on Linux, Windows and in
  // the browser alike.
  EXPECT_EQ(ShuffledBoard(3, 1), (std::vector<int>{1, 5, 4, 6, 2, 0, 8, 7, 3}));
  EXPECT_EQ(ShuffledBoard(4, 1), (std::vector<int>{11, 2, 5, 10, 14, 15, 13, 4, 3, 1, 0, 7, 6, 12, 8, 9}));
}

TEST(ModernPage, TheFormBoardStartsAsShuffledWithEachTilesHomeMarkedAndTheMessageAsText) {
  PuzzleOptions options;
  options.page = PageKind::kModern;
  options.grid = 3;
  options.message = "\n <b>&\"また\"</b>\n'ね' \n\n";
  const std::vector<int> start = ShuffledBoard(3, 1);
  const std::string page = ModernPage(TileAddresses("x", 9), options, start);
  // Per tile but the last, a radio button for every cell: the home one
  // marked, the starting one checked.
  for (int k = 1; k <= 8; ++k) {
    std::string expected;
    for (int cell = 0; cell < 9; ++cell) {
      expected += "<input type=radio name=t" + std::to_string(k) + " value=r" + std::to_string(cell / 3 + 1) + "c" +
                  std::to_string(cell % 3 + 1) + (cell == k - 1 ? " class=h" : "") +
                  (start[static_cast<size_t>(cell)] == k ? " checked" : "") + ">";
    }
    EXPECT_NE(page.find("<img src=\"x" + std::to_string(k) + ".jpg\" alt=\"\" draggable=\"false\">" + expected + "</div>"),
              std::string::npos)
        << k;
  }
  EXPECT_NE(page.find("<div class=\"tile\" data-tile=\"9\"><img src=\"x9.jpg\" alt=\"\" draggable=\"false\"></div>"),
            std::string::npos);
  EXPECT_EQ(page.find("name=t9"), std::string::npos);
  // The message as text, without the space around it; its line break kept.
  EXPECT_NE(page.find("<p id=\"sender-message\">&lt;b&gt;&amp;&quot;また&quot;&lt;/b&gt;\n&#39;ね&#39;</p>"),
            std::string::npos);
  options.message.clear();
  EXPECT_NE(ModernPage(TileAddresses("x", 9), options, start).find("<p id=\"sender-message\"></p>"), std::string::npos);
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
