// The floor of a stage: the work no version of it can skip. Reads the input with one sized read,
// splits it into lines and blank-separated tokens, and writes each output of the given size as
// the stages write theirs (a temporary file beside it, flushed and renamed). The outputs repeat
// the input's bytes: only their size matters.
//
//   floor INPUT OUTPUT SIZE [OUTPUT SIZE ...]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string read_input(const char* path) {
    int fd = open(path, O_RDONLY);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) std::exit(1);
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    for (ssize_t got; done < bytes.size() && (got = read(fd, bytes.data() + done, bytes.size() - done)) > 0;)
        done += static_cast<size_t>(got);
    close(fd);
    bytes.resize(done);
    return bytes;
}

struct split_counts {
    size_t lines = 0;
    size_t tokens = 0;
    unsigned long long sum = 0;  // of the tokens' first bytes, so the split cannot be skipped
};

split_counts split(const std::string& text) {
    split_counts counts;
    bool in_token = false;
    for (unsigned char c : text) {
        bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!blank && !in_token) {
            ++counts.tokens;
            counts.sum += c;
        }
        in_token = !blank;
        counts.lines += c == '\n';
    }
    return counts;
}

void write_output(const std::string& path, size_t size, const std::string& input) {
    std::string temporary = path + ".floor-tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || input.empty()) std::exit(1);
    std::string block;
    while (block.size() < (1u << 20)) block += input.substr(0, (1u << 20) - block.size());
    for (size_t left = size; left > 0;) {
        size_t piece = left < block.size() ? left : block.size();
        if (write(fd, block.data(), piece) != static_cast<ssize_t>(piece)) std::exit(1);
        left -= piece;
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "floor INPUT OUTPUT SIZE [OUTPUT SIZE ...]\n");
        return 2;
    }
    std::string input = read_input(argv[1]);
    split_counts counts = split(input);
    for (int i = 2; i + 1 < argc; i += 2) write_output(argv[i], std::strtoull(argv[i + 1], nullptr, 10), input);
    std::printf("%zu lines, %zu tokens, %llu\n", counts.lines, counts.tokens, counts.sum);
    return 0;
}
