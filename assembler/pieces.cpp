// The pass over a large listing in pieces at once. Each piece runs the ordinary pass from the
// section in effect where it starts, with its own counters, labels and fix-ups, and the pieces
// are joined in listing order. A piece that prints anything, meets a line marker or a cut line,
// or starts in another section than its guess makes the whole listing go through the one
// ordinary pass instead: the result never depends on how the listing was cut.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <sstream>
#include <system_error>
#include <thread>

#include "assembler.h"

namespace {

constexpr size_t max_pieces = 256;
constexpr size_t max_threads = 16;
constexpr size_t boundary_window = 64 * 1024;  // where a piece's first line is looked for

struct piece {
    uint64_t begin = 0;
    uint64_t end = 0;
    int start = no_section;  // the section guessed in effect at its first line
    std::ostringstream out;
    std::unique_ptr<assembly> as;
    bool usual = false;  // ran to its end with no message, marker, cut line or failed read
    bool failed = false;  // its work threw
};

// Pieces of about piece_size bytes, many more than threads when the listing is long, so that
// threads that meet cheap lines take more pieces.
size_t piece_count(const listing_origin& origin, uint64_t piece_size) {
    uint64_t count = piece_size == 0 ? 1 : origin.size / piece_size;
    return static_cast<size_t>(std::min<uint64_t>(count, max_pieces));
}

size_t thread_count(size_t pieces) {
    return std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), std::min(pieces, max_threads));
}

// The first line start after `near`, looked for a little at a time; 0 when no line break comes
// soon (one long line).
uint64_t line_start_after(const listing_origin& origin, uint64_t near) {
    char window[4096];
    for (uint64_t at = near; at < near + boundary_window;) {
        size_t got = origin.read_at(at, window, sizeof window);
        if (got == 0) return 0;
        const void* line_break = std::memchr(window, '\n', got);
        if (line_break) return at + uint64_t(static_cast<const char*>(line_break) - window) + 1;
        at += got;
    }
    return 0;
}

// Pieces start at line starts near equal shares of the listing; none when a share has no line
// start near its beginning.
std::vector<piece> cut_listing(const listing_origin& origin, size_t count) {
    std::vector<piece> pieces(count);
    for (size_t i = 1; i < count; ++i) {
        pieces[i].begin = line_start_after(origin, origin.size / count * i);
        if (pieces[i].begin <= pieces[i - 1].begin) return {};
        pieces[i - 1].end = pieces[i].begin;
    }
    pieces.back().end = origin.size;
    return pieces;
}

// Every piece once, each thread taking the next piece left.
template <typename Work>
void take_pieces(std::vector<piece>& pieces, std::atomic<size_t>& next, Work& work, std::span<char> buffer) {
    for (size_t i; (i = next.fetch_add(1)) < pieces.size();) {
        try {
            work(pieces[i], buffer);
        } catch (...) {
            pieces[i].failed = true;  // the ordinary pass gives the message
        }
    }
}

// Two rounds over the pieces by one set of threads: the first, then `between` on its results,
// then the second. A thread that ends, or memory given back, while others work interrupts them
// all, so the threads and their read buffers live through both rounds. A thread the system
// refuses leaves its share to the others.
template <typename First, typename Between, typename Second>
void run_rounds(std::vector<piece>& pieces, First first, Between between, Second second) {
    size_t count = thread_count(pieces.size());
    std::vector<std::vector<char>> buffers(count, std::vector<char>(piece_buffer_size));
    std::atomic<size_t> next_first{0}, next_second{0};
    std::barrier sync(static_cast<std::ptrdiff_t>(count), [&]() noexcept { between(); });
    auto work = [&](size_t t) {
        take_pieces(pieces, next_first, first, buffers[t]);
        sync.arrive_and_wait();
        take_pieces(pieces, next_second, second, buffers[t]);
    };
    std::vector<std::jthread> threads;
    for (size_t t = 1; t < count; ++t) {
        try {
            threads.emplace_back(work, t);
        } catch (const std::system_error&) {
            sync.arrive_and_drop();
        }
    }
    work(0);
}

// The section each piece starts in, from the last section its predecessors name.
void set_starts(std::vector<piece>& pieces, const std::vector<int>& after) {
    for (size_t i = 1; i < pieces.size(); ++i)
        pieces[i].start = after[i - 1] != no_section ? after[i - 1] : pieces[i - 1].start;
}

void run_piece(const assembly& whole, const listing_origin& origin, piece& p, std::span<char> buffer) {
    p.as = std::make_unique<assembly>(p.out, whole.opcodes, whole.limits);
    p.as->input_name = whole.input_name;
    p.as->ext_size = no_ext_size;
    listing_source lines = origin.lines(p.begin, p.end, buffer);
    run_pass(*p.as, lines, p.start);
    p.usual = p.as->errors == 0 && p.out.tellp() == 0 && p.as->file_names.size() == 1 && !lines.cut() &&
              lines.error() == 0;
}

// Every piece usual, each starting where the one before ended, and no section past 32 bits
// (whose message the ordinary pass gives).
bool pieces_agree(const std::vector<piece>& pieces) {
    std::array<uint64_t, section_count> sizes{};
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].failed || !pieces[i].usual) return false;
        if (i > 0 && pieces[i].start != pieces[i - 1].as->current) return false;
        for (int s = 0; s < section_count; ++s) sizes[s] += pieces[i].as->sections[s].counter;
    }
    return std::all_of(sizes.begin(), sizes.end(), [](uint64_t size) { return size <= 0xFFFFFFFFull; });
}

// A piece's written runs after what the earlier pieces put in the section.
void join_section(section_state& to, section_state& from) {
    uint64_t base = to.counter;
    for (size_t i = 0; i < from.runs.size(); ++i) {
        size_t first = from.runs[i].from;
        size_t last = i + 1 < from.runs.size() ? from.runs[i + 1].from : from.written.size();
        if (first == last) continue;
        uint64_t at = base + from.runs[i].at;
        if (to.run_end != at) to.runs.push_back({at, to.written.size()});
        to.written.insert(to.written.end(), from.written.begin() + long(first), from.written.begin() + long(last));
        to.run_end = at + (last - first);
    }
    to.counter = base + from.counter;
    std::vector<uint8_t>().swap(from.written);
}

// The piece's label numbers in the whole listing; a label keeps its first definition.
std::vector<uint32_t> join_labels(assembly& whole, const assembly& part,
                                  const std::array<uint64_t, section_count>& base) {
    std::vector<uint32_t> numbers(part.label_names.size());
    for (uint32_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = whole.label_names.intern(part.label_names.name(i), part.label_names.hash(i));
        if (numbers[i] >= whole.labels.size()) whole.labels.resize(numbers[i] + 1);
        label_def& label = whole.labels[numbers[i]];
        const label_def& defined = part.labels[i];
        if (label.section == no_section && defined.section != no_section)
            label = {defined.section, base[defined.section] + defined.offset};
    }
    return numbers;
}

// The piece's fix-ups stay where they are, with what turns them into the whole's.
void join_piece(assembly& whole, assembly& part, long first_line) {
    fixup_group group = std::move(part.fixes);
    for (int s = 0; s < section_count; ++s) group.base[s] = whole.sections[s].counter;
    group.labels = join_labels(whole, part, group.base);
    group.first_line = first_line;
    for (int s = 0; s < section_count; ++s) join_section(whole.sections[s], part.sections[s]);
    whole.joined.push_back(std::move(group));
    if (part.stack_size != 0) whole.stack_size = part.stack_size;
    if (part.ext_size != no_ext_size) whole.ext_size = part.ext_size;
    whole.current = part.current;
}

void join_pieces(assembly& whole, std::vector<piece>& pieces) {
    std::array<size_t, section_count> written{};
    for (const piece& p : pieces)
        for (int s = 0; s < section_count; ++s) written[s] += p.as->sections[s].written.size();
    // With room for the layout's padding, a section without reserved space is never copied again.
    for (int s = 0; s < section_count; ++s) whole.sections[s].written.reserve(written[s] + 256);
    whole.joined.reserve(pieces.size());
    whole.file_name = whole.input_name;
    whole.file_names.assign(1, whole.file_name);
    whole.line_number = 0;
    for (piece& p : pieces) {
        join_piece(whole, *p.as, whole.line_number);
        whole.line_number += p.as->line_number;
        p.as.reset();
    }
}

}  // namespace

size_t listing_origin::read_at(uint64_t at, char* into, size_t wanted) const {
    if (fd < 0) {
        size_t from = static_cast<size_t>(std::min<uint64_t>(at, text.size()));
        size_t got = std::min(wanted, text.size() - from);
        std::memcpy(into, text.data() + from, got);
        return got;
    }
    ssize_t got = ::pread(fd, into, wanted, static_cast<off_t>(at));
    return got > 0 ? static_cast<size_t>(got) : 0;
}

listing_source listing_origin::lines(uint64_t begin, uint64_t end, std::span<char> buffer) const {
    if (fd < 0) return listing_source(text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
    return listing_source(fd, begin, end, buffer);
}

bool run_pass_in_pieces(assembly& as, const listing_origin& origin) {
    size_t count = piece_count(origin, as.limits.piece_size);
    std::vector<piece> pieces = count > 1 && thread_count(count) > 1 ? cut_listing(origin, count) : std::vector<piece>{};
    if (pieces.empty()) return false;
    std::vector<int> after(pieces.size(), no_section);
    run_rounds(
        pieces,
        [&](piece& p, std::span<char> buffer) {
            listing_source lines = origin.lines(p.begin, p.end, buffer);
            after[size_t(&p - pieces.data())] = section_after(as.opcodes, lines, no_section);
        },
        [&] { set_starts(pieces, after); },
        [&](piece& p, std::span<char> buffer) { run_piece(as, origin, p, buffer); });
    if (!pieces_agree(pieces)) return false;
    join_pieces(as, pieces);
    return true;
}
