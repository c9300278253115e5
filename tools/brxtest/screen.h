// A small VT100 screen: enough of the terminal that ncurses drives for Debian's glulxe (glkterm)
// to read back what the game printed. Lines that scroll off the top are kept, so the answer to a
// command can be longer than the screen.
#pragma once

#include <climits>
#include <string>
#include <vector>

struct screen_line {
  long number;        // position in the whole session: scrolled lines keep their number
  std::u32string text;
};

class screen {
public:
  screen(int rows, int cols);

  void feed(const std::string& bytes);

  // Marks the cursor's line: answer() gives what was printed after it. The lines scrolled off
  // before the mark are no longer kept.
  void mark();
  // The scrolled-off lines kept for the answer: they grow while a game prints without end.
  size_t kept_lines() const { return history_.size(); }
  // The text written since mark(), from the line after the marked one up to the cursor, one
  // string per line, in UTF-8. A clear that reached above the mark counts its lines as new.
  std::vector<std::string> answer() const;
  // The text of the cursor's line left of the cursor, in UTF-8.
  std::string before_cursor() const;
  std::string row_text(int row) const;
  int cursor_row() const { return row_; }
  int rows() const { return rows_; }

private:
  void put(char32_t c);
  void control(unsigned char c);
  void escape(unsigned char c);
  void csi(unsigned char final_byte);
  int param(size_t i, int fallback) const;
  void line_feed();
  void scroll_up(int top, int bottom);
  void scroll_down(int top, int bottom);
  void erase_display(int mode);
  void erase_line(int mode);
  void note_erased(int row);
  void clamp_cursor();
  long number_of(int row) const { return scrolled_ + row; }

  int rows_, cols_;
  std::vector<std::u32string> grid_;
  int row_ = 0, col_ = 0;
  int saved_row_ = 0, saved_col_ = 0;
  bool pending_wrap_ = false;
  int top_ = 0, bottom_;
  long scrolled_ = 0;
  std::vector<screen_line> history_;
  long mark_ = -1;
  long erased_from_ = LONG_MAX;

  enum class state { text, esc, esc_skip, csi } state_ = state::text;
  std::string params_;
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;
};

std::string to_utf8(const std::u32string& text);
