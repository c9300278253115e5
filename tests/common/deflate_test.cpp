#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "brx/deflate.h"
#include "brx/files.h"

namespace {

// What a real inflater (zlib's) makes of a stream: raw when window_bits is -15, zlib with 15.
std::string inflated(const std::string& stream, int window_bits, size_t size) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, window_bits), Z_OK);
    std::string out(size + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    int status = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    bool whole = z.avail_in == 0;
    inflateEnd(&z);
    if (status != Z_STREAM_END || !whole) return "<inflate: " + std::to_string(status) + ">";
    return out;
}

std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(n, '\0');
    for (char& c : out) c = char(random());
    return out;
}

struct sample {
    const char* name;
    std::string bytes;
    double largest_share;  // the compressed size may be at most this share of the input
};

std::vector<sample> samples() {
    std::string text = read_whole_file(BRX_SOURCE_DIR "/examples/faro.bxs").value_or("");
    std::string far;  // copies from the far end of the window, and just beyond it
    for (size_t k = 0; k < 4; ++k) far += random_bytes(32768 - 1 + k, 7);
    std::string short_runs;  // runs of every length a copy can have, and lone bytes between
    for (int n = 1; n < 600; ++n) short_runs += std::string(size_t(n), char('a' + n % 7)) + char(n);
    return {
        {"empty", "", 10},
        {"one byte", "x", 10},
        {"text", text, 0.40},
        {"incompressible, more than a stored block holds", random_bytes(200000, 1), 1.001},
        {"long repeat", std::string(3000000, 'a'), 0.002},
        {"copies at the window's edge", far, 0.65},
        {"runs of every length", short_runs, 0.2},
        {"random with repeats", random_bytes(5000, 3) + random_bytes(5000, 3) + text.substr(0, 9000), 0.8},
    };
}

TEST(deflate, a_real_inflater_reads_back_every_input) {
    for (const sample& s : samples()) {
        SCOPED_TRACE(s.name);
        std::string raw = deflate_raw(s.bytes);
        EXPECT_EQ(inflated(raw, -15, s.bytes.size()), s.bytes);
        EXPECT_LE(double(raw.size()), s.largest_share * double(s.bytes.size()) + 8);
        std::string wrapped = zlib_compress(s.bytes);
        EXPECT_EQ(inflated(wrapped, 15, s.bytes.size()), s.bytes) << "the zlib wrapper and its Adler-32";
        EXPECT_EQ(wrapped.substr(2, raw.size()), raw);
    }
}

TEST(deflate, the_same_input_gives_the_same_bytes) {
    std::string input = random_bytes(3000, 9) + std::string(5000, 'z') + random_bytes(3000, 9);
    EXPECT_EQ(deflate_raw(input), deflate_raw(std::string(input)));
    // An empty input is one fixed block holding only its end.
    EXPECT_EQ(deflate_raw(""), std::string("\x03\x00", 2));
}

}  // namespace
