#include "brx/deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace {

constexpr size_t window_size = 32768;
constexpr size_t min_match = 3;
constexpr size_t max_match = 258;
constexpr int max_chain = 128;          // earlier places tried per position: size against time
constexpr size_t lazy_limit = 32;       // a match this long is taken without looking one byte on
constexpr int hash_bits = 15;
constexpr size_t block_tokens = 16384;  // symbols per block, each block with codes of its own
constexpr size_t largest_stored = 65535;

constexpr std::array<uint16_t, 29> length_base{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> length_extra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> distance_base{1,   2,   3,   4,    5,    7,    9,    13,   17,    25,
                                                 33,  49,  65,  97,   129,  193,  257,  385,  513,   769,
                                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> distance_extra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of its code-length code.
constexpr std::array<uint8_t, 19> length_order{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr int end_of_block = 256;
constexpr size_t literal_codes = 286, distance_codes = 30, length_codes = 19;

// A literal byte (distance 0, the byte in length) or a copy of earlier bytes.
struct token {
    uint16_t length;
    uint16_t distance;
};

template <size_t N>
size_t code_of(const std::array<uint16_t, N>& bases, unsigned value) {
    return std::upper_bound(bases.begin(), bases.end(), value) - bases.begin() - 1;
}

// Deflate packs bits from the least significant end of each byte.
class bit_writer {
public:
    void put(uint32_t bits, int count) {
        pending_ |= uint64_t(bits) << filled_;
        filled_ += count;
        for (; filled_ >= 8; filled_ -= 8, pending_ >>= 8) bytes_ += char(pending_ & 0xFF);
    }
    void align() {
        if (filled_) put(0, 8 - filled_);
    }
    void append(std::string_view raw) { bytes_ += raw; }  // only when aligned
    std::string take() {
        align();
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    uint64_t pending_ = 0;
    int filled_ = 0;
};

// The longest earlier copy of the bytes at a position, found through chains of earlier
// positions that share their first three bytes' hash.
class match_finder {
public:
    explicit match_finder(std::string_view data)
        : data_(data), head_(size_t(1) << hash_bits, -1), previous_(window_size, -1) {}

    token longest(size_t at) const {
        token best{0, 0};
        if (at + min_match > data_.size()) return best;
        const size_t limit = std::min(max_match, data_.size() - at);
        int tries = max_chain;
        for (int32_t from = head_[hash(at)]; from >= 0 && at - from <= window_size && tries-- > 0;
             from = previous_[from % window_size]) {
            if (data_[from + best.length] != data_[at + best.length]) continue;
            size_t length = 0;
            while (length < limit && data_[from + length] == data_[at + length]) ++length;
            if (length <= best.length) continue;
            best = {uint16_t(length), uint16_t(at - from)};
            if (length == limit) break;
        }
        return best.length >= min_match ? best : token{0, 0};
    }
    void insert(size_t at) {
        if (at + min_match > data_.size()) return;
        int32_t& head = head_[hash(at)];
        previous_[at % window_size] = head;
        head = int32_t(at);
    }

private:
    uint32_t hash(size_t at) const {
        uint32_t three = uint32_t(uint8_t(data_[at])) << 16 | uint32_t(uint8_t(data_[at + 1])) << 8 | uint8_t(data_[at + 2]);
        return (three * 2654435761u) >> (32 - hash_bits);
    }

    std::string_view data_;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
};

// Greedy matching, except that a literal is sent first when the match one byte on is longer.
std::vector<token> tokens_of(std::string_view data) {
    match_finder finder(data);
    size_t inserted = 0;
    auto longest_at = [&](size_t at) {
        for (; inserted < at; ++inserted) finder.insert(inserted);
        return finder.longest(at);
    };
    auto literal = [&](size_t at) { return token{uint8_t(data[at]), 0}; };
    std::vector<token> tokens;
    size_t at = 0;
    token match = data.empty() ? token{0, 0} : longest_at(0);
    while (at < data.size()) {
        if (match.length && match.length < lazy_limit && at + 1 < data.size()) {
            token next = longest_at(at + 1);
            if (next.length > match.length) {
                tokens.push_back(literal(at++));
                match = next;
                continue;
            }
        }
        tokens.push_back(match.length ? match : literal(at));
        at += match.length ? match.length : 1;
        if (at < data.size()) match = longest_at(at);
    }
    return tokens;
}

// Code lengths for the counts, none over limit, with at least two symbols coded (a code of one
// symbol is incomplete). A tree too deep is rebuilt from halved counts, which flattens it.
std::vector<uint8_t> code_lengths(std::vector<uint32_t> counts, int limit) {
    for (size_t filler = 0; std::count_if(counts.begin(), counts.end(), [](uint32_t n) { return n; }) < 2; ++filler)
        if (!counts[filler]) counts[filler] = 1;
    const int leaves = int(counts.size());
    for (;;) {
        using node = std::pair<uint64_t, int>;  // weight, index: ties break by index
        std::priority_queue<node, std::vector<node>, std::greater<node>> queue;
        std::vector<int> parent(2 * counts.size(), -1);
        for (int symbol = 0; symbol < leaves; ++symbol)
            if (counts[symbol]) queue.push({counts[symbol], symbol});
        for (int next = leaves; queue.size() > 1; ++next) {
            node a = queue.top();
            queue.pop();
            node b = queue.top();
            queue.pop();
            parent[a.second] = parent[b.second] = next;
            queue.push({a.first + b.first, next});
        }
        std::vector<uint8_t> lengths(counts.size(), 0);
        int deepest = 0;
        for (int symbol = 0; symbol < leaves; ++symbol) {
            if (!counts[symbol]) continue;
            int depth = 0;
            for (int up = parent[symbol]; up >= 0; up = parent[up]) ++depth;
            lengths[symbol] = uint8_t(depth);
            deepest = std::max(deepest, depth);
        }
        if (deepest <= limit) return lengths;
        for (uint32_t& count : counts)
            if (count) count = (count + 1) / 2;
    }
}

// The canonical codes of the lengths, bit-reversed as deflate sends them.
std::vector<uint16_t> canonical_codes(const std::vector<uint8_t>& lengths) {
    std::array<uint16_t, 16> per_length{}, next{};
    for (uint8_t length : lengths)
        if (length) ++per_length[length];
    for (int bits = 1, code = 0; bits < 16; ++bits) next[bits] = uint16_t(code = (code + per_length[bits - 1]) << 1);
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        int length = lengths[symbol];
        if (!length) continue;
        uint16_t code = next[length]++, reversed = 0;
        for (int bit = 0; bit < length; ++bit) reversed = uint16_t(reversed << 1 | (code >> bit & 1));
        codes[symbol] = reversed;
    }
    return codes;
}

struct huffman {
    std::vector<uint8_t> lengths;
    std::vector<uint16_t> codes;
    explicit huffman(std::vector<uint8_t> l) : lengths(std::move(l)), codes(canonical_codes(lengths)) {}
    void put(bit_writer& out, size_t symbol) const { out.put(codes[symbol], lengths[symbol]); }
};

const huffman& fixed_literals() {
    static const huffman code([] {
        std::vector<uint8_t> lengths(288, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        return lengths;
    }());
    return code;
}
const huffman& fixed_distances() {
    static const huffman code(std::vector<uint8_t>(30, 5));
    return code;
}

// A code length, or a run of them (16 repeats the last 3-6 times, 17 and 18 are 3-10 and 11-138 zeros).
struct length_symbol {
    uint8_t symbol;
    uint8_t extra;
};
constexpr std::array<int, 3> run_extra_bits{2, 3, 7};

std::vector<length_symbol> runs_of(const std::vector<uint8_t>& lengths) {
    std::vector<length_symbol> out;
    for (size_t at = 0; at < lengths.size();) {
        const uint8_t value = lengths[at];
        size_t run = 1;
        while (at + run < lengths.size() && lengths[at + run] == value) ++run;
        if (value == 0 && run >= 3) {
            size_t taken = std::min<size_t>(run, 138);
            out.push_back(taken >= 11 ? length_symbol{18, uint8_t(taken - 11)} : length_symbol{17, uint8_t(taken - 3)});
            at += taken;
            continue;
        }
        out.push_back({value, 0});
        ++at;
        for (--run; run >= 3 && value; run -= std::min<size_t>(run, 6)) {
            size_t taken = std::min<size_t>(run, 6);
            out.push_back({16, uint8_t(taken - 3)});
            at += taken;
        }
    }
    return out;
}

// What one block holds: its symbols' counts and the extra bits its copies carry.
struct block_counts {
    std::vector<uint32_t> literals = std::vector<uint32_t>(literal_codes, 0);
    std::vector<uint32_t> distances = std::vector<uint32_t>(distance_codes, 0);
    uint64_t extra_bits = 0;
};

block_counts count(const token* tokens, size_t n) {
    block_counts counts;
    for (size_t k = 0; k < n; ++k) {
        const token& t = tokens[k];
        if (!t.distance) {
            ++counts.literals[t.length];
            continue;
        }
        size_t length = code_of(length_base, t.length), distance = code_of(distance_base, t.distance);
        ++counts.literals[257 + length];
        ++counts.distances[distance];
        counts.extra_bits += length_extra[length] + distance_extra[distance];
    }
    counts.literals[end_of_block] = 1;
    return counts;
}

uint64_t cost(const std::vector<uint32_t>& counts, const std::vector<uint8_t>& lengths) {
    uint64_t bits = 0;
    for (size_t symbol = 0; symbol < counts.size(); ++symbol) bits += uint64_t(counts[symbol]) * lengths[symbol];
    return bits;
}

// A dynamic block's codes and the header that describes them.
struct dynamic_codes {
    huffman literals, distances;
    size_t literal_count, distance_count;
    std::vector<length_symbol> header;
    std::vector<uint8_t> header_lengths;
    size_t header_count;
    uint64_t bits;
};

size_t used_up_to(const std::vector<uint8_t>& lengths, size_t least) {
    size_t n = lengths.size();
    while (n > least && !lengths[n - 1]) --n;
    return n;
}

dynamic_codes dynamic_for(const block_counts& counts) {
    huffman literals(code_lengths(counts.literals, 15)), distances(code_lengths(counts.distances, 15));
    size_t literal_count = used_up_to(literals.lengths, 257), distance_count = used_up_to(distances.lengths, 1);
    std::vector<uint8_t> all(literals.lengths.begin(), literals.lengths.begin() + literal_count);
    all.insert(all.end(), distances.lengths.begin(), distances.lengths.begin() + distance_count);
    std::vector<length_symbol> header = runs_of(all);
    std::vector<uint32_t> header_counts(length_codes, 0);
    uint64_t bits = 3 + 5 + 5 + 4;
    for (const length_symbol& s : header) {
        ++header_counts[s.symbol];
        if (s.symbol >= 16) bits += run_extra_bits[s.symbol - 16];
    }
    std::vector<uint8_t> header_lengths = code_lengths(header_counts, 7);
    size_t header_count = length_codes;
    while (header_count > 4 && !header_lengths[length_order[header_count - 1]]) --header_count;
    bits += 3 * header_count + cost(header_counts, header_lengths) + cost(counts.literals, literals.lengths) +
            cost(counts.distances, distances.lengths) + counts.extra_bits;
    return {std::move(literals), std::move(distances), literal_count, distance_count, std::move(header),
            std::move(header_lengths), header_count, bits};
}

void put_tokens(bit_writer& out, const token* tokens, size_t n, const huffman& literals, const huffman& distances) {
    for (size_t k = 0; k < n; ++k) {
        const token& t = tokens[k];
        if (!t.distance) {
            literals.put(out, t.length);
            continue;
        }
        size_t length = code_of(length_base, t.length), distance = code_of(distance_base, t.distance);
        literals.put(out, 257 + length);
        out.put(t.length - length_base[length], length_extra[length]);
        distances.put(out, distance);
        out.put(t.distance - distance_base[distance], distance_extra[distance]);
    }
    literals.put(out, end_of_block);
}

void put_stored(bit_writer& out, std::string_view bytes, bool last) {
    size_t at = 0;
    do {
        size_t n = std::min(largest_stored, bytes.size() - at);
        bool final_piece = at + n == bytes.size();
        out.put(last && final_piece, 1);
        out.put(0, 2);
        out.align();
        out.put(uint32_t(n), 16);
        out.put(uint32_t(~n & 0xFFFF), 16);
        out.append(bytes.substr(at, n));
        at += n;
    } while (at < bytes.size());
}

// One block in whichever form is smallest: bytes as they are, the fixed codes, or its own.
void put_block(bit_writer& out, std::string_view bytes, const token* tokens, size_t n, bool last) {
    block_counts counts = count(tokens, n);
    dynamic_codes dynamic = dynamic_for(counts);
    uint64_t fixed = 3 + cost(counts.literals, fixed_literals().lengths) +
                     cost(counts.distances, fixed_distances().lengths) + counts.extra_bits;
    uint64_t stored = (bytes.size() / largest_stored + 1) * (3 + 7 + 32) + 8 * uint64_t(bytes.size());
    if (stored < fixed && stored < dynamic.bits) return put_stored(out, bytes, last);
    out.put(last, 1);
    if (fixed <= dynamic.bits) {
        out.put(1, 2);
        return put_tokens(out, tokens, n, fixed_literals(), fixed_distances());
    }
    out.put(2, 2);
    out.put(uint32_t(dynamic.literal_count - 257), 5);
    out.put(uint32_t(dynamic.distance_count - 1), 5);
    out.put(uint32_t(dynamic.header_count - 4), 4);
    for (size_t k = 0; k < dynamic.header_count; ++k) out.put(dynamic.header_lengths[length_order[k]], 3);
    const huffman header(dynamic.header_lengths);
    for (const length_symbol& s : dynamic.header) {
        header.put(out, s.symbol);
        if (s.symbol >= 16) out.put(s.extra, run_extra_bits[s.symbol - 16]);
    }
    put_tokens(out, tokens, n, dynamic.literals, dynamic.distances);
}

uint32_t adler32(std::string_view bytes) {
    uint32_t a = 1, b = 0;
    for (size_t at = 0; at < bytes.size();) {
        // 5552 bytes is the most that can be summed before b could overflow.
        for (size_t end = std::min(bytes.size(), at + 5552); at < end; ++at) {
            a += uint8_t(bytes[at]);
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

}  // namespace

std::string deflate_raw(std::string_view bytes) {
    const std::vector<token> tokens = tokens_of(bytes);
    bit_writer out;
    size_t at = 0, first = 0;
    do {
        size_t n = std::min(block_tokens, tokens.size() - first), covered = 0;
        for (size_t k = first; k < first + n; ++k) covered += tokens[k].distance ? tokens[k].length : 1;
        put_block(out, bytes.substr(at, covered), tokens.data() + first, n, first + n == tokens.size());
        first += n;
        at += covered;
    } while (first < tokens.size());
    return out.take();
}

std::string zlib_compress(std::string_view bytes) {
    std::string out = "\x78\xDA" + deflate_raw(bytes);
    const uint32_t sum = adler32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) out += char(sum >> shift & 0xFF);
    return out;
}
