// The pass over a large listing in pieces at once. Each piece runs the ordinary pass with its own
// counters, labels and fix-ups, what comes before its first section directive going to the
// section it inherits; the pieces are joined in listing order, which tells that section. Whenever
// the pieces could not give exactly what the one ordinary pass gives, the whole listing goes
// through that pass instead (why_one_pass names each reason): the result never depends on how
// the listing was cut.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>

#include "assembler.h"

namespace {

constexpr size_t min_pieces = 16;  // fewer: the threads' own memory outweighs the time they save
// Below three processors, the one pass. On the bench's 37 MB listing the pieces halve brxasm's
// time on four and take a quarter off on two, but on two they cost a sixth more processor time
// that a second program on the machine would want, and on one they only lose (about a tenth).
constexpr size_t min_processors = 3;
constexpr size_t max_pieces = 256;
constexpr size_t max_threads = 16;
constexpr size_t boundary_window = 64 * 1024;  // where a piece's first line is looked for

struct piece {
    uint64_t begin = 0;
    uint64_t end = 0;
    std::ostringstream out;
    std::unique_ptr<assembly> as;
    one_pass_reason reason = one_pass_reason::none;  // what in this piece the one pass must do instead
};

// Pieces of about piece_size bytes, many more than threads when the listing is long, so that
// threads that meet cheap lines take more pieces.
size_t piece_count(const listing_origin& origin, uint64_t piece_size) {
    uint64_t count = piece_size == 0 ? 1 : origin.size / piece_size;
    return static_cast<size_t>(std::min<uint64_t>(count, max_pieces));
}

size_t thread_count(size_t pieces) {
    return std::min({usable_processors(), pieces, max_threads});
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

// Pieces start at line starts near equal shares of the listing; shares that meet no line start
// of their own are left to the piece before them.
std::vector<piece> cut_listing(const listing_origin& origin, size_t count) {
    std::vector<uint64_t> starts{0};
    for (size_t i = 1; i < count; ++i) {
        uint64_t start = line_start_after(origin, origin.size / count * i);
        if (start > starts.back() && start < origin.size) starts.push_back(start);
    }
    std::vector<piece> pieces(starts.size() > 1 ? starts.size() : 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].begin = starts[i];
        pieces[i].end = i + 1 < starts.size() ? starts[i + 1] : origin.size;
    }
    return pieces;
}

// Every piece once, by a few threads that each take the next piece left. Each thread reads its
// pieces through one buffer: fresh memory is costly when many threads ask for it at once. A
// thread the system refuses leaves its share to the others. A FATAL line or memory that runs
// out only marks the piece: the ordinary pass then meets it again and says so.
template <typename Work>
void run_each(std::vector<piece>& pieces, size_t count, Work work) {
    std::atomic<size_t> next{0};
    auto take = [&] {
        std::vector<char> buffer(piece_buffer_size);
        for (size_t i; (i = next.fetch_add(1)) < pieces.size();) {
            try {
                work(pieces[i], std::span<char>(buffer));
            } catch (const assembly_fatal&) {
                pieces[i].reason = one_pass_reason::message;
            } catch (const std::bad_alloc&) {
                pieces[i].reason = one_pass_reason::out_of_memory;
            }
        }
    };
    std::vector<std::jthread> threads;
    for (size_t t = 1; t < count; ++t) {
        try {
            threads.emplace_back(take);
        } catch (const std::system_error&) {
        }
    }
    take();
}

// What in a piece that ran to its end only the one pass handles alike: the cause first, then
// any line it printed.
one_pass_reason piece_reason(piece& p, const listing_source& lines) {
    if (lines.error() != 0) return one_pass_reason::read_failed;
    if (lines.cut()) return one_pass_reason::long_line;
    if (p.as->file_names.size() != 1) return one_pass_reason::line_marker;
    if (p.as->errors != 0 || p.out.tellp() != 0) return one_pass_reason::message;
    return one_pass_reason::none;
}

void run_piece(const assembly& whole, const listing_origin& origin, piece& p, std::span<char> buffer) {
    p.as = std::make_unique<assembly>(p.out, whole.opcodes, whole.limits);
    p.as->input_name = whole.input_name;
    p.as->ext_size = no_ext_size;
    listing_source lines = origin.lines(p.begin, p.end, buffer);
    run_pass(*p.as, lines, p.begin == 0 ? no_section : inherited_section);
    p.reason = piece_reason(p, lines);
}

// The section in effect after a piece, given the one before it.
int section_after(const piece& p, int before) {
    return p.as->current != inherited_section ? p.as->current : before;
}

// A measure of the pieces' sections (their counters, their written bytes) summed by the whole's
// sections, what a piece inherits counted in the section the earlier pieces left.
template <typename Measure>
std::array<uint64_t, section_count> section_totals(const std::vector<piece>& pieces, Measure measure) {
    std::array<uint64_t, section_count> totals{};
    int current = no_section;
    for (const piece& p : pieces) {
        if (current != no_section) totals[current] += measure(p.as->sections[inherited_section]);
        for (int s = 0; s < section_count; ++s) totals[s] += measure(p.as->sections[s]);
        current = section_after(p, current);
    }
    return totals;
}

// A label defined in two pieces gets its warning from the ordinary pass, unless one of them
// marked it weak. The pieces' own hashes fill one table, so no name is hashed again.
bool labels_defined_once(const std::vector<piece>& pieces) {
    enum : uint8_t { defined = 1, weak = 2, twice = 4 };
    name_table names;
    std::vector<uint8_t> marks;  // by number in names
    for (const piece& p : pieces) {
        const assembly& part = *p.as;
        for (uint32_t i = 0; i < part.labels.size(); ++i) {
            const label_def& label = part.labels[i];
            if (label.section == no_section && !label.weak) continue;
            uint32_t n = names.intern(part.label_names.name(i), part.label_names.hash(i));
            if (n >= marks.size()) marks.resize(n + 1, 0);
            if (label.weak) marks[n] |= weak;
            if (label.section != no_section) marks[n] |= (marks[n] & defined) ? twice : defined;
        }
    }
    return std::none_of(marks.begin(), marks.end(), [](uint8_t m) { return (m & twice) && !(m & weak); });
}

// Why the listing must go through the one ordinary pass, or none. Before the pieces run (pieces
// empty): a listing too short to cut, too few processors, no line starts to cut at. After: the
// first piece that met something only the one pass handles alike, a piece that needed a section
// its earlier lines did not leave, a label defined in two pieces (whose warning the one pass
// gives), a section past 32 bits (whose message the one pass gives).
one_pass_reason why_one_pass(size_t count, size_t threads, const std::vector<piece>& pieces, bool ran) {
    if (count < min_pieces) return one_pass_reason::small_listing;
    if (threads < min_processors) return one_pass_reason::few_processors;
    if (pieces.empty()) return one_pass_reason::no_line_starts;
    if (!ran) return one_pass_reason::none;
    int current = no_section;
    for (const piece& p : pieces) {
        if (p.reason != one_pass_reason::none) return p.reason;
        if (p.as->inherited_used && current == no_section) return one_pass_reason::no_section;
        current = section_after(p, current);
    }
    if (!labels_defined_once(pieces)) return one_pass_reason::label_defined_twice;
    auto sizes = section_totals(pieces, [](const section_state& section) { return section.counter; });
    bool fits = std::all_of(sizes.begin(), sizes.end(), [](uint64_t size) { return size <= 0xFFFFFFFFull; });
    return fits ? one_pass_reason::none : one_pass_reason::section_too_large;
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
std::vector<uint32_t> join_labels(assembly& whole, const assembly& part, const fixup_group& group) {
    std::vector<uint32_t> numbers(part.label_names.size());
    for (uint32_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = whole.label_names.intern(part.label_names.name(i), part.label_names.hash(i));
        if (numbers[i] >= whole.labels.size()) whole.labels.resize(numbers[i] + 1);
        label_def& label = whole.labels[numbers[i]];
        const label_def& defined = part.labels[i];
        if (label.section == no_section && defined.section != no_section)
            label = {group.sections[defined.section], false, group.base[defined.section] + defined.offset};
    }
    return numbers;
}

// The piece's fix-ups stay where they are, with what turns them into the whole's. What it
// inherits comes first in the section the earlier pieces left.
void join_piece(assembly& whole, assembly& part, long first_line) {
    fixup_group group = std::move(part.fixes);
    if (whole.current != no_section) {
        group.sections[inherited_section] = whole.current;
        group.base[inherited_section] = whole.sections[whole.current].counter;
        join_section(whole.sections[whole.current], part.sections[inherited_section]);
    }
    for (int s = 0; s < section_count; ++s) group.base[s] = whole.sections[s].counter;
    group.labels = join_labels(whole, part, group);
    group.first_line = first_line;
    for (int s = 0; s < section_count; ++s) join_section(whole.sections[s], part.sections[s]);
    whole.joined.push_back(std::move(group));
    if (part.stack_size != 0) whole.stack_size = part.stack_size;
    if (part.ext_size != no_ext_size) whole.ext_size = part.ext_size;
    if (part.current != inherited_section) whole.current = part.current;
}

void join_pieces(assembly& whole, std::vector<piece>& pieces) {
    auto written = section_totals(pieces, [](const section_state& section) { return section.written.size(); });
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

size_t usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

std::string_view one_pass_reason_name(one_pass_reason reason) {
    static constexpr std::string_view names[] = {
        "none", "not a file", "small listing", "few processors", "no line starts", "message", "line marker",
        "long line", "read failed", "out of memory", "no section", "label defined twice", "section too large"};
    static_assert(std::size(names) == static_cast<size_t>(one_pass_reason::section_too_large) + 1);
    return names[static_cast<size_t>(reason)];
}

pieces_outcome run_pass_in_pieces(assembly& as, const listing_origin& origin) {
    size_t count = piece_count(origin, as.limits.piece_size);
    size_t threads = thread_count(count);
    std::vector<piece> pieces;
    if (count >= min_pieces && threads >= min_processors) pieces = cut_listing(origin, count);
    one_pass_reason reason = why_one_pass(count, threads, pieces, false);
    if (reason != one_pass_reason::none) return {0, reason};
    run_each(pieces, threads, [&](piece& p, std::span<char> buffer) { run_piece(as, origin, p, buffer); });
    reason = why_one_pass(count, threads, pieces, true);
    if (reason != one_pass_reason::none) return {0, reason};
    join_pieces(as, pieces);
    return {pieces.size(), one_pass_reason::none};
}
