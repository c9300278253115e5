#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "screen.h"

namespace {

std::string fixture(const char* name) {
  std::ifstream in(std::string(BRX_TEST_DIR) + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "|";
  return out;
}

}  // namespace

TEST(Screen, ReadsWhatGlktermDrewIncludingScrolledLines) {
  screen s(8, 40);
  s.feed(fixture("glkterm_8x40.bin"));
  EXPECT_EQ(s.before_cursor(), ">");
  EXPECT_EQ(s.row_text(s.cursor_row() - 1), "Hola");
  EXPECT_EQ(s.row_text(s.cursor_row() - 2), "Dijiste: \xC3\xA1r");
}

TEST(Screen, AnswerIsWhatFollowsTheMarkedLineEvenAfterScrolling) {
  screen s(4, 20);
  s.feed("uno\r\n>");
  s.mark();
  s.feed("coge\r\nuno\r\ndos\r\ntres\r\ncuatro\r\n>");
  EXPECT_EQ(joined(s.answer()), "uno|dos|tres|cuatro|>|");
}

TEST(Screen, MarkAtTheStartOfALineKeepsThatLine) {
  screen s(5, 20);
  s.feed("Pulsa una tecla.\r\n");
  s.mark();
  s.feed("Sigue.\r\n>");
  EXPECT_EQ(joined(s.answer()), "Sigue.|>|");
}

TEST(Screen, ClearAboveTheMarkMakesTheWholeScreenNew) {
  screen s(5, 20);
  s.feed("a\r\nb\r\n>");
  s.mark();
  s.feed("\x1b[H\x1b[Jnuevo\r\n>");
  EXPECT_EQ(joined(s.answer()), "nuevo|>|");
}

TEST(Screen, EraseFromTheMarkedLineMakesUnchangedLinesAboveItNew) {
  screen s(5, 30);
  s.feed("Un patio.\r\n>fin\r\nOtra vez? ");
  s.mark();
  s.feed("s\r\x1b[J\x1b[1A>   \r>");
  EXPECT_EQ(joined(s.answer()), "Un patio.|>|");
}

TEST(Screen, LineInsertedAtTheMarkCountsAsNew) {
  screen s(8, 40);
  s.feed("Vale.\r\n>");
  s.mark();
  s.feed("\x1b" "7\x1b[2;8r\x1b" "8\b\x1bM\x1b[1;8r\x1b[2;1H>Una torre.\r\x1b[1B>");
  EXPECT_EQ(joined(s.answer()), ">Una torre.|>|");
}

TEST(Screen, WrapsAtTheLastColumnAndHonoursCursorMoves) {
  screen s(3, 5);
  s.feed("abcdefg");
  EXPECT_EQ(s.row_text(0), "abcde");
  EXPECT_EQ(s.row_text(1), "fg");
  s.feed("\x1b[1;2H\x1b[KX\x1b[2;1H\x1b[1P");
  EXPECT_EQ(s.row_text(0), "aX");
  EXPECT_EQ(s.row_text(1), "g");
}

TEST(Screen, ScrollRegionKeepsTheLinesOutsideIt) {
  screen s(4, 10);
  s.feed("\x1b[1;1Hstatus\x1b[2;4r\x1b[2;1Huno\r\ndos\r\ntres\r\ncuatro");
  EXPECT_EQ(s.row_text(0), "status");
  EXPECT_EQ(s.row_text(1), "dos");
  EXPECT_EQ(s.row_text(3), "cuatro");
}
