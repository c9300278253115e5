#include "helpers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

assembled assemble_text(const std::string& listing, const assembly_limits& limits) {
    std::ostringstream out;
    assembled result;
    result.result = assemble_listing(listing, "t.ula", out, limits);
    result.output = out.str();
    return result;
}

std::vector<uint8_t> code_bytes(const std::string& lines, const std::string& tail) {
    assembled run = assemble_text(" section code\n:main\n" + lines + "\n" + tail);
    if (!run.result.assembled) return {};
    auto begin = run.result.story.begin() + header_size;
    return {begin, begin + static_cast<long>(run.result.first_pass_sizes[SECTION_CODE])};
}

std::vector<uint8_t> hex_bytes(const std::string& text) {
    std::istringstream in(text);
    std::vector<uint8_t> bytes;
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

uint32_t word_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t(bytes.at(offset)) << 24 | uint32_t(bytes.at(offset + 1)) << 16 |
           uint32_t(bytes.at(offset + 2)) << 8 | bytes.at(offset + 3);
}

temp_dir::temp_dir() {
    std::random_device seed;
    path = std::filesystem::temp_directory_path() / ("brxasm-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path);
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

run_output run_with(const std::vector<std::string>& args) {
    std::ostringstream out;
    int status = run_brxasm(args, out);
    return {status, out.str()};
}

namespace {

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    close(fd);
    return text;
}

}  // namespace

// Standard error goes to a temporary file so that neither pipe can fill up and block the child.
program_run run_program(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    temp_dir dir;
    std::string err_path = dir.file("stderr");
    int out_pipe[2];
    if (pipe(out_pipe) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        dup2(out_pipe[1], 1);
        close(out_pipe[0]);
        if (!std::freopen(err_path.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    program_run run;
    run.out = read_all(out_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = read_file(err_path);
    return run;
}
