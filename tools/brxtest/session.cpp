#include "session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
const int screen_rows = 200;
const int screen_cols = 200;
// Output may arrive in several pieces; a prompt only counts once nothing more follows this soon.
const int settle_ms = 30;
// Without a prompt (a key is wanted, a file prompt), a game quiet this long after printing
// something is waiting for input.
const int quiet_ms = 1500;
// An answer that leaves the screen as it was (the game clears it and writes the same again)
// sends no byte at all: a game silent this long, asleep, with its prompt at the cursor has
// asked again. Longer than the longest PAUSE (255 fiftieths of a second).
const int unchanged_ms = 6000;
const char* const exit_banner = "Hit any key to exit.";

// The milliseconds left until deadline, for poll(): never past what an int holds, however long
// a walkthrough's "# espera" is.
int milliseconds_until(double deadline, double from) {
  return static_cast<int>(std::clamp((deadline - from) * 1000, -1.0, 2147483647.0));
}

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

session::session(const session_options& options)
    : options_(options), screen_(screen_rows, screen_cols) {
  winsize size{};
  size.ws_row = screen_rows;
  size.ws_col = screen_cols;
  pid_ = forkpty(&fd_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    setenv("TERM", "vt100", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (!options_.directory.empty() && chdir(options_.directory.c_str()) != 0) _exit(127);
    execl(options_.interpreter.c_str(), options_.interpreter.c_str(), options_.story.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Never blocked on a write: while the game echoes a long command, its output must be read.
  if (pid_ > 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

session::~session() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  close(fd_);
}

// glkterm asks for file names on its bottom line, with a default name already typed after the
// question; a name from the walkthrough replaces it, an empty line accepts it.
bool session::at_file_prompt() const { return screen_.cursor_row() == screen_.rows() - 1; }

size_t session::default_name_length() const {
  std::string left = screen_.before_cursor();
  size_t colon = left.rfind(": ");
  if (colon == std::string::npos) return 0;
  size_t count = 0;
  for (size_t i = colon + 2; i < left.size(); ++i)
    if ((static_cast<unsigned char>(left[i]) & 0xC0) != 0x80) ++count;
  return count;
}

// The answer to a file name goes on from the command that asked for it: the prompt line lies
// below the game's window, and once that window is full the game's text lands above the prompt.
bool session::type(const std::string& line) {
  std::string keys;
  bool file_name = at_file_prompt();
  if (!line.empty() && file_name) keys.assign(default_name_length(), '\x7f');
  if (file_name) received_ = 0;
  else type_nothing();
  keys += line + "\r";
  return send(keys);
}

// Sends the keys as the game takes them, reading its echo meanwhile; false when the game has
// not taken them all within the time-out.
bool session::send(const std::string& keys) {
  double deadline = now() + options_.timeout_seconds;
  size_t done = 0;
  while (done < keys.size() && !ended_ && !flooded_) {
    int left_ms = milliseconds_until(deadline, now());
    if (left_ms <= 0) return false;
    pollfd p{fd_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, left_ms) <= 0) continue;
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) read_some(0);
    if (!(p.revents & POLLOUT)) continue;
    ssize_t n = write(fd_, keys.data() + done, keys.size() - done);
    if (n > 0) done += n;
    else if (n < 0 && errno != EAGAIN && errno != EINTR) break;  // the game is gone
  }
  return true;
}

void session::type_nothing() {
  screen_.mark();
  received_ = 0;
}

// Reads what is there within `milliseconds`; false when nothing came.
bool session::read_some(int milliseconds) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, milliseconds) <= 0) return false;
  char buffer[8192];
  ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  received_ += n;
  screen_.feed(std::string(buffer, n));
  flooded_ = flooded_ || received_ > max_answer_bytes || screen_.kept_lines() > max_answer_lines;
  return true;
}

bool session::asking_for_input() const {
  if (at_file_prompt() && !screen_.before_cursor().empty()) return true;
  std::string left = screen_.before_cursor();
  size_t end = left.find_last_not_of(' ');
  left = end == std::string::npos ? "" : left.substr(0, end + 1);
  return left.size() >= options_.prompt.size() &&
         left.compare(left.size() - options_.prompt.size(), options_.prompt.size(),
                      options_.prompt) == 0;
}

// A game that printed a text after the command and went quiet is waiting for a key; one that
// printed nothing at all is stuck.
bool session::printed_something() const {
  for (const auto& line : screen_.answer())
    if (line.find_first_not_of(' ') != std::string::npos) return true;
  return false;
}

// The game's process is asleep (waiting for its terminal or a timer), not computing.
bool session::game_asleep() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t name_end = text.rfind(')');
  return name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'S';
}

bool session::wait_for_input(double seconds) {
  double deadline = now() + seconds;
  double last_output = now();
  while (!ended_ && !flooded_) {
    int left_ms = milliseconds_until(deadline, now());
    if (left_ms <= 0) return false;
    if (received_ > 0 && asking_for_input()) {
      if (!read_some(settle_ms)) return true;
      last_output = now();
      continue;
    }
    if (received_ > 0 && screen_.before_cursor().find(exit_banner) != std::string::npos) {
      ended_ = true;
      break;
    }
    if (read_some(std::min(left_ms, 100))) {
      last_output = now();
    } else if ((now() - last_output) * 1000 >= quiet_ms && printed_something()) {
      return true;
    } else if (received_ == 0 && (now() - last_output) * 1000 >= unchanged_ms && asking_for_input() &&
               game_asleep()) {
      return true;
    }
  }
  return true;
}
