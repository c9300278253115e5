#include "walkthrough.h"

#include <cstdlib>
#include <sstream>

static bool valid_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return false;
    for (int k = 1; k <= extra; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// Windows-1252 0x80-0x9F; 0 where the code page has no character.
static const char16_t cp1252_high[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

static void append_utf8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string script_to_utf8(const std::string& bytes) {
  if (valid_utf8(bytes)) return bytes;
  std::string out;
  for (unsigned char b : bytes) {
    unsigned c = b >= 0x80 && b < 0xA0 ? cp1252_high[b - 0x80] : b;
    append_utf8(out, c ? c : '?');
  }
  return out;
}

std::string collapse_blanks(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

static bool wait_directive(const std::string& line, double& seconds) {
  std::istringstream in(line.substr(1));
  std::string word;
  if (!(in >> word) || word != "espera") return false;
  seconds = 5;
  in >> seconds;
  return true;
}

// The script's lines; CR LF, LF and CR alone all end a line, whatever system wrote the file.
static std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::vector<step> parse_walkthrough(const std::string& utf8) {
  std::vector<step> steps(1);
  std::vector<std::string> lines = split_lines(utf8);
  for (int number = 1; number <= static_cast<int>(lines.size()); ++number) {
    const std::string& line = lines[number - 1];
    double seconds;
    if (line.rfind(">", 0) == 0) {
      step s;
      s.line = number;
      s.command = line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1);
      steps.push_back(s);
    } else if (line.rfind("#", 0) == 0) {
      if (!wait_directive(line, seconds)) continue;
      step s;
      s.line = number;
      s.typed = false;
      s.wait_seconds = seconds;
      steps.push_back(s);
    } else if (line.rfind("!", 0) == 0) {
      std::string text = collapse_blanks(line.substr(1));
      if (!text.empty()) steps.back().checks.push_back({number, false, text});
    } else {
      std::string text = collapse_blanks(line);
      if (!text.empty()) steps.back().checks.push_back({number, true, text});
    }
  }
  return steps;
}
