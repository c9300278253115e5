/*
 * Checks the terminal emulation that turns an interpreter's output into lines of text. Each test
 * feeds a small screen with text and escape sequences, then reads rows or asks for the answer
 * since a mark. Sequences count rows and columns from 1, while row_text counts from 0.
 */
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

// Ends each line with |, so a list of lines can be compared as one string and an empty line still
// shows.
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

// What the game printed after the mark, as glkterm draws it: the answer brxtest checks.
TEST(Screen, AnswerIsWhatWasWrittenSinceTheMark) {
  // In the first case seven lines pass through four rows, so three are lost from view, among them
  // the answer's own uno. The rest of the marked line, coge, is left out because the mark stands
  // after the prompt.
  struct {
    const char* what;
    int rows, cols;
    const char* before;
    const char* after;
    const char* answer;
  } cases[] = {
      {"lines scrolled off the top still count", 4, 20, "uno\r\n>",
       "coge\r\nuno\r\ndos\r\ntres\r\ncuatro\r\n>", "uno|dos|tres|cuatro|>|"},
      {"a mark at the start of a line keeps that line", 5, 20, "Pulsa una tecla.\r\n",
       "Sigue.\r\n>", "Sigue.|>|"},
      {"a clear above the mark makes the screen new", 5, 20, "a\r\nb\r\n>",
       "\x1b[H\x1b[Jnuevo\r\n>", "nuevo|>|"},
      {"an erase from the marked line keeps unchanged lines above it", 5, 30,
       "Un patio.\r\n>fin\r\nOtra vez? ", "s\r\x1b[J\x1b[1A>   \r>", "Un patio.|>|"},
      {"a line inserted at the mark is new", 8, 40, "Vale.\r\n>",
       "\x1b" "7\x1b[2;8r\x1b" "8\b\x1bM\x1b[1;8r\x1b[2;1H>Una torre.\r\x1b[1B>",
       ">Una torre.|>|"},
  };
  for (const auto& c : cases) {
    screen s(c.rows, c.cols);
    s.feed(c.before);
    s.mark();
    s.feed(c.after);
    EXPECT_EQ(joined(s.answer()), c.answer) << c.what;
  }
}

TEST(Screen, WrapsAtTheLastColumnAndHonoursCursorMoves) {
  screen s(3, 5);
  s.feed("abcdefg");
  EXPECT_EQ(s.row_text(0), "abcde");
  EXPECT_EQ(s.row_text(1), "fg");
  // Row 1 is cut after a and gets an X; on row 2 one character is deleted, so fg becomes g.
  s.feed("\x1b[1;2H\x1b[KX\x1b[2;1H\x1b[1P");
  EXPECT_EQ(s.row_text(0), "aX");
  EXPECT_EQ(s.row_text(1), "g");
}

TEST(Screen, ScrollRegionKeepsTheLinesOutsideIt) {
  screen s(4, 10);
  // Only rows 2 to 4 scroll: the fourth line pushes uno out and leaves status alone.
  s.feed("\x1b[1;1Hstatus\x1b[2;4r\x1b[2;1Huno\r\ndos\r\ntres\r\ncuatro");
  EXPECT_EQ(s.row_text(0), "status");
  EXPECT_EQ(s.row_text(1), "dos");
  EXPECT_EQ(s.row_text(3), "cuatro");
}
