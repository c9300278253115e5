// One game played in an interpreter on a pseudo-terminal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "screen.h"

// What one answer may hold: a game that prints without end is stopped well before brxtest's own
// memory grows past a few tens of megabytes.
inline constexpr size_t max_answer_lines = 20000;
inline constexpr size_t max_answer_bytes = 8 << 20;

struct session_options {
  std::string interpreter;  // program to run with the story file as its only argument
  std::string story;
  std::string directory;    // the interpreter's working directory (its saved games go there)
  std::string prompt = ">";
  double timeout_seconds = 10;
};

class session {
public:
  explicit session(const session_options& options);
  ~session();
  bool started() const { return pid_ > 0; }

  // Types a line (UTF-8) followed by Return; false when the game does not take it within the
  // time-out.
  bool type(const std::string& line);
  // Starts a wait without typing: what the game prints from now on is the next answer.
  void type_nothing();
  // Waits until the game asks for input again, or ends, at most `seconds`; false on time-out.
  // After type_nothing() only what the game prints by itself counts.
  bool wait_for_input(double seconds);
  std::vector<std::string> answer() const { return screen_.answer(); }
  bool ended() const { return ended_; }
  // The game printed more than an answer may hold (max_answer_lines scrolled lines, or
  // max_answer_bytes) without asking for input: brxtest stops reading it.
  bool flooded() const { return flooded_; }

private:
  bool send(const std::string& keys);
  bool read_some(int milliseconds);
  bool asking_for_input() const;
  bool at_file_prompt() const;
  size_t default_name_length() const;
  bool printed_something() const;
  bool game_asleep() const;

  session_options options_;
  pid_t pid_ = -1;
  int fd_ = -1;
  screen screen_;
  bool ended_ = false;
  bool flooded_ = false;
  size_t received_ = 0;  // bytes read since the last type() or wait
};
