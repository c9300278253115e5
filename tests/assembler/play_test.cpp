// A hand-written listing played for real in Debian's glulxe, through a pseudo-terminal.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "helpers.h"

namespace {

std::string find_glulxe() {
    for (const char* path : {"/usr/games/glulxe", "/usr/bin/glulxe", "/usr/local/bin/glulxe"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

// The screen text without terminal control sequences and blanks: the terminal library is free
// to move the cursor instead of writing spaces.
std::string visible_text(const std::string& raw) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1b') {
            if (i + 1 < raw.size() && raw[i + 1] == '[') {
                i += 2;
                while (i < raw.size() && (raw[i] < 0x40 || raw[i] > 0x7e)) ++i;
            } else if (i + 1 < raw.size() && (raw[i + 1] == '(' || raw[i + 1] == ')')) {
                i += 2;
            } else {
                ++i;
            }
        } else if (!std::isspace(static_cast<unsigned char>(raw[i]))) {
            text += raw[i];
        }
    }
    return text;
}

struct game_session {
    pid_t pid = -1;
    int fd = -1;
    std::string screen;

    ~game_session() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (fd >= 0) close(fd);
    }

    bool start(const std::string& interpreter, const std::string& story) {
        winsize size{24, 80, 0, 0};
        pid = forkpty(&fd, nullptr, nullptr, &size);
        if (pid == 0) {
            setenv("TERM", "xterm", 1);
            execl(interpreter.c_str(), interpreter.c_str(), story.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid > 0;
    }

    // Reads until the screen shows `text` (blanks ignored), the game ends or ten seconds pass.
    bool wait_for(const std::string& text) {
        const std::string wanted = visible_text(text);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (visible_text(screen).find(wanted) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) return false;
            char buffer[4096];
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) return false;
            screen.append(buffer, size_t(got));
        }
        return true;
    }

    void type(const std::string& keys) { ASSERT_EQ(write(fd, keys.data(), keys.size()), ssize_t(keys.size())); }

    // The exit status once the interpreter has ended by itself.
    int finish() {
        while (wait_for("\x01never\x01")) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
};

TEST(Play, EchoListingRunsInGlulxe) {
    std::string glulxe = find_glulxe();
    if (glulxe.empty()) GTEST_SKIP() << "glulxe is not installed";
    temp_dir dir;
    std::string story = dir.file("eco.ulx");
    run_output run = run_with({"brxasm", "-i", BRX_TEST_DIR "/fixtures/eco.ula", "-o", story});
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;

    game_session game;
    ASSERT_TRUE(game.start(glulxe, story));
    ASSERT_TRUE(game.wait_for("Escribe algo:")) << game.screen;
    game.type("hola mundo\r");
    ASSERT_TRUE(game.wait_for("Has escrito: hola mundo (10 letras)")) << game.screen;
    ASSERT_TRUE(game.wait_for("Hit any key to exit.")) << game.screen;
    game.type("x");
    int status = game.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.screen;
    EXPECT_EQ(visible_text(game.screen).find("Fatal"), std::string::npos) << game.screen;
}

}  // namespace
