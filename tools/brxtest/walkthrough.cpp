#include "walkthrough.h"

#include <cstdlib>
#include <sstream>

#include "brx/text.h"

// A script written in Windows-1252 is decoded as the game shows it: the runtime prints "?" for the
// bytes the code page leaves undefined.
// A byte order mark is no text of the script.
std::string script_to_utf8(const std::string& bytes) {
  std::string_view text = without_byte_order_mark(bytes);
  return is_utf8_text(text) ? std::string(text) : cp1252_to_utf8_shown(text);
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

std::string walkthrough_json(const std::vector<step>& steps) {
  std::ostringstream out;
  out << "[";
  for (size_t i = 0; i < steps.size(); ++i) {
    const step& s = steps[i];
    out << (i ? ",\n" : "\n") << "{\"line\": " << s.line << ", \"typed\": " << (s.typed ? "true" : "false")
        << ", \"command\": " << (s.line == 0 ? "null" : json_string(s.command)) << ", \"wait\": " << s.wait_seconds
        << ", \"checks\": [";
    for (size_t c = 0; c < s.checks.size(); ++c)
      out << (c ? ", " : "") << "{\"line\": " << s.checks[c].line << ", \"present\": "
          << (s.checks[c].present ? "true" : "false") << ", \"text\": " << json_string(s.checks[c].text) << "}";
    out << "]}";
  }
  out << "\n]\n";
  return out.str();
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
