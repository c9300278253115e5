#include "screen.h"

#include <algorithm>
#include <cstdlib>

#include "brx/text.h"

screen::screen(int rows, int cols)
    : rows_(rows), cols_(cols), grid_(rows, std::u32string(cols, U' ')), bottom_(rows - 1) {}

std::string to_utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

// Decodes UTF-8 (the child runs in a UTF-8 locale) and sorts bytes into text and sequences.
void screen::feed(const std::string& bytes) {
  for (unsigned char b : bytes) {
    if (state_ != state::text) {
      if (state_ == state::esc) escape(b);
      else if (state_ == state::esc_skip) state_ = state::text;
      else if (b >= 0x40 && b <= 0x7E) csi(b);
      else params_ += char(b);
      continue;
    }
    if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
      utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
      if (--utf8_left_ == 0) put(utf8_value_);
      continue;
    }
    utf8_left_ = 0;
    if (b >= 0xF0) { utf8_value_ = b & 0x07; utf8_left_ = 3; }
    else if (b >= 0xE0) { utf8_value_ = b & 0x0F; utf8_left_ = 2; }
    else if (b >= 0xC0) { utf8_value_ = b & 0x1F; utf8_left_ = 1; }
    else if (b >= 0x20 && b != 0x7F && b < 0x80) put(b);
    else control(b);
  }
}

void screen::put(char32_t c) {
  if (pending_wrap_) {
    pending_wrap_ = false;
    col_ = 0;
    line_feed();
  }
  grid_[row_][col_] = c;
  if (col_ == cols_ - 1) pending_wrap_ = true;
  else ++col_;
}

void screen::control(unsigned char c) {
  switch (c) {
    case '\r': col_ = 0; pending_wrap_ = false; break;
    case '\n': line_feed(); break;
    case '\b': if (col_ > 0) --col_; pending_wrap_ = false; break;
    case '\t': col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8); break;
    case 0x1B: state_ = state::esc; break;
    default: break;  // bell, charset shifts, padding
  }
}

void screen::escape(unsigned char c) {
  state_ = state::text;
  switch (c) {
    case '[': state_ = state::csi; params_.clear(); break;
    case '(': case ')': case '*': case '+': case '#': state_ = state::esc_skip; break;
    case '7': saved_row_ = row_; saved_col_ = col_; break;
    case '8': row_ = saved_row_; col_ = saved_col_; pending_wrap_ = false; break;
    case 'D': line_feed(); break;
    case 'E': col_ = 0; line_feed(); break;
    case 'M':
      if (row_ == top_) scroll_down(top_, bottom_);
      else if (row_ > 0) --row_;
      break;
    default: break;  // keypad modes and the like change nothing on the screen
  }
}

int screen::param(size_t i, int fallback) const {
  std::string p = params_;
  if (!p.empty() && (p[0] == '?' || p[0] == '>')) p.erase(0, 1);
  size_t start = 0;
  for (size_t k = 0; k < i; ++k) {
    start = p.find(';', start);
    if (start == std::string::npos) return fallback;
    ++start;
  }
  if (start >= p.size() || p[start] == ';') return fallback;
  return std::atoi(p.c_str() + start);
}

void screen::csi(unsigned char f) {
  state_ = state::text;
  bool private_mode = !params_.empty() && params_[0] == '?';
  int n = std::max(1, param(0, 1));
  pending_wrap_ = false;
  switch (f) {
    case 'A': row_ -= n; break;
    case 'B': row_ += n; break;
    case 'C': col_ += n; break;
    case 'D': col_ -= n; break;
    case 'H': case 'f': row_ = param(0, 1) - 1; col_ = param(1, 1) - 1; break;
    case 'd': row_ = n - 1; break;
    case 'G': col_ = n - 1; break;
    case 'J': erase_display(param(0, 0)); break;
    case 'K': erase_line(param(0, 0)); break;
    case 'r':
      if (private_mode) break;
      top_ = std::clamp(param(0, 1) - 1, 0, rows_ - 1);
      bottom_ = std::clamp(param(1, rows_) - 1, top_, rows_ - 1);
      row_ = col_ = 0;
      break;
    case 'S': for (int k = 0; k < n; ++k) scroll_up(top_, bottom_); break;
    case 'T': for (int k = 0; k < n; ++k) scroll_down(top_, bottom_); break;
    case 'L': for (int k = 0; k < n && row_ >= top_ && row_ <= bottom_; ++k) scroll_down(row_, bottom_); break;
    case 'M': for (int k = 0; k < n && row_ >= top_ && row_ <= bottom_; ++k) scroll_up(row_, bottom_); break;
    case 'P': {
      auto& line = grid_[row_];
      int count = std::min(n, cols_ - col_);
      line.erase(col_, count);
      line.append(count, U' ');
      break;
    }
    case '@': {
      auto& line = grid_[row_];
      int count = std::min(n, cols_ - col_);
      line.insert(col_, count, U' ');
      line.resize(cols_);
      break;
    }
    case 'X': grid_[row_].replace(col_, std::min(n, cols_ - col_), std::min(n, cols_ - col_), U' '); break;
    default: break;  // colours, modes
  }
  clamp_cursor();
}

void screen::clamp_cursor() {
  row_ = std::clamp(row_, 0, rows_ - 1);
  col_ = std::clamp(col_, 0, cols_ - 1);
}

void screen::line_feed() {
  if (row_ == bottom_) scroll_up(top_, bottom_);
  else if (row_ < rows_ - 1) ++row_;
}

// Only a scroll of the region's top line into nothing moves a line into the history, and then
// every screen line's number moves on by one.
void screen::scroll_up(int top, int bottom) {
  if (top == top_) {
    history_.push_back({number_of(top), grid_[top]});
    ++scrolled_;
  }
  grid_.erase(grid_.begin() + top);
  grid_.insert(grid_.begin() + bottom, std::u32string(cols_, U' '));
}

// A line inserted at or above the marked one holds text written since the mark.
void screen::scroll_down(int top, int bottom) {
  if (number_of(top) <= mark_ && mark_ <= number_of(bottom))
    erased_from_ = std::min(erased_from_, number_of(top));
  grid_.erase(grid_.begin() + bottom);
  grid_.insert(grid_.begin() + top, std::u32string(cols_, U' '));
}

// An erase that reaches the marked line means the window was cleared and drawn again; ncurses
// leaves alone the lines that came out the same, so the whole region counts as new.
void screen::note_erased(int row) {
  long from = number_of(row) <= mark_ ? number_of(top_) : number_of(row);
  erased_from_ = std::min(erased_from_, from);
}

void screen::erase_display(int mode) {
  if (mode == 1) {
    for (int r = 0; r < row_; ++r) grid_[r].assign(cols_, U' ');
    erase_line(1);
    note_erased(0);
    return;
  }
  int from = mode == 2 ? 0 : row_;
  if (mode == 0) erase_line(0);
  for (int r = mode == 2 ? 0 : row_ + 1; r < rows_; ++r) grid_[r].assign(cols_, U' ');
  note_erased(from);
}

void screen::erase_line(int mode) {
  auto& line = grid_[row_];
  if (mode == 0) line.replace(col_, cols_ - col_, cols_ - col_, U' ');
  else if (mode == 1) line.replace(0, col_ + 1, col_ + 1, U' ');
  else line.assign(cols_, U' ');
}

// A mark at the start of a line (a key was wanted, no prompt) lets what follows on that very
// line count as new; after a prompt the rest of the line is the player's own typing.
void screen::mark() {
  mark_ = number_of(row_);
  if (col_ == 0 && !pending_wrap_) --mark_;
  erased_from_ = LONG_MAX;
  auto unread = std::lower_bound(history_.begin(), history_.end(), mark_ + 1,
                                 [](const screen_line& h, long n) { return h.number < n; });
  history_.erase(history_.begin(), unread);
}

static std::string trimmed(const std::u32string& text) {
  size_t end = text.find_last_not_of(U' ');
  return to_utf8(end == std::u32string::npos ? std::u32string() : text.substr(0, end + 1));
}

std::vector<std::string> screen::answer() const {
  long first = std::min(mark_ + 1, erased_from_);
  std::vector<std::string> lines;
  auto from = std::lower_bound(history_.begin(), history_.end(), first,
                               [](const screen_line& h, long n) { return h.number < n; });
  for (auto h = from; h != history_.end(); ++h) lines.push_back(trimmed(h->text));
  for (int r = std::max<long>(top_, first - scrolled_); r <= row_; ++r)
    lines.push_back(trimmed(r == row_ ? grid_[r].substr(0, col_) : grid_[r]));
  return lines;
}

std::string screen::before_cursor() const { return to_utf8(grid_[row_].substr(0, col_)); }

std::string screen::row_text(int row) const { return trimmed(grid_[row]); }
