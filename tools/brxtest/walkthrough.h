// Walkthrough scripts: "> command" lines to type, text lines that must appear in the answer,
// "!" lines that must not, "#" comments. "# espera N" types nothing and waits up to N seconds
// for the game to show its prompt again (time-outs, interrupt processes).
#pragma once

#include <string>
#include <vector>

struct expectation {
  int line;            // in the script
  bool present;        // false: the text must not appear
  std::string text;    // UTF-8, blanks collapsed
};

struct step {
  int line = 0;        // 0 for the game's opening text
  bool typed = true;   // false: wait without typing
  std::string command; // UTF-8
  double wait_seconds = 0;
  std::vector<expectation> checks;
};

// The script's bytes as UTF-8: kept when they are valid UTF-8, else read as Windows-1252
// (the code page of the game sources).
std::string script_to_utf8(const std::string& bytes);
std::vector<step> parse_walkthrough(const std::string& utf8);
// Blanks, tabs and line breaks collapsed into single blanks, none at either end.
std::string collapse_blanks(const std::string& text);
// The steps as a JSON array, for players that check a game against the same walkthrough (the
// browser tests): {"line", "typed", "command" (null for the opening text), "wait", "checks":
// [{"line", "present", "text"}]}, one step a line.
std::string walkthrough_json(const std::vector<step>& steps);
