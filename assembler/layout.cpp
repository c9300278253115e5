// The sections and the story file layout: byte counters, padding, label addresses, header and
// checksum.
#include <algorithm>
#include <cstring>
#include <new>

#include "assembler.h"

namespace {

// Counters are kept far below overflow; the layout refuses anything past 32-bit memory anyway.
constexpr uint64_t counter_ceiling = 1ull << 48;

uint64_t round_up(uint64_t value, uint64_t unit) {
    return (value + unit - 1) / unit * unit;
}

// Allocation order and names of the messages; the header is a fixed array.
constexpr int allocation_order[section_count] = {SECTION_VDATA, SECTION_DATA, SECTION_VCODE, SECTION_CODE};
constexpr std::string_view section_roles[section_count] = {"ROM routines", "ROM data", "RAM routines",
                                                           "RAM data"};

// The written runs in place; a section without reserved space keeps its own buffer.
void place_runs(section_state& section) {
    if (section.runs.size() == 1) {
        section.bytes = std::move(section.written);
        section.bytes.resize(section.padded);
    } else {
        section.bytes.assign(section.padded, 0);
        for (size_t i = 0; i < section.runs.size(); ++i) {
            size_t end = i + 1 < section.runs.size() ? section.runs[i + 1].from : section.written.size();
            const byte_run& run = section.runs[i];
            std::copy(section.written.begin() + long(run.from), section.written.begin() + long(end),
                      section.bytes.begin() + long(run.at));
        }
    }
    std::vector<uint8_t>().swap(section.written);
    std::vector<byte_run>().swap(section.runs);
}

void allocate_sections(assembly& as) {
    uint64_t total = header_size;
    for (int id : allocation_order) {
        section_state& section = as.sections[id];
        total += section.padded;
        bool refused = total > as.limits.max_memory;
        if (!refused) {
            try {
                place_runs(section);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
        if (refused)
            fatal(as, "Unable to allocate " + std::to_string(section.padded) + " bytes of memory for " +
                          std::string(section_roles[id]));
    }
}

void put_word(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

uint32_t word_at(const uint8_t* at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

uint32_t sum_words(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= size; i += 4) sum += word_at(data + i);
    return sum;
}

uint32_t address_of(const assembly& as, std::string_view name) {
    uint32_t number = as.label_names.find(name);
    return number == no_name ? 0 : label_address(as, as.labels[number]);
}

}  // namespace

// Room for every section's bytes and the fix-ups, untouched until written: a large section then
// never moves, and never holds two copies of itself while it grows; nor do the threads of a
// listing in pieces free and take memory as they go, which costs them all. Story files are about
// a quarter of their listing.
void reserve_room(assembly& as, uint64_t listing_size) {
    size_t room = static_cast<size_t>(std::min<uint64_t>(listing_size / 2, as.limits.max_memory));
    try {
        for (section_state& section : as.sections) section.written.reserve(room);
        // Instruction lines are some 30 bytes and rarely have more than one label operand.
        as.fixes.fixups.reserve(room / 16);
    } catch (const std::bad_alloc&) {
        // Only a head start: the sections grow as they go.
    }
}

void emit_bytes(assembly& as, const uint8_t* data, size_t count) {
    section_state& section = as.sections[as.current];
    if (section.run_end != section.counter) section.runs.push_back({section.counter, section.written.size()});
    section.written.insert(section.written.end(), data, data + count);
    section.counter += count;
    section.run_end = section.counter;
}

void put_value(uint8_t* at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) at[i] = uint8_t(value >> (8 * (size - 1 - i)));
}

void reserve_bytes(assembly& as, uint64_t count) {
    section_state& section = as.sections[as.current];
    section.counter = std::min(section.counter + count, counter_ceiling);
}

// Offsets past 32 bits are kept cut: such a section never passes the layout.
void add_fixup(assembly& as, uint64_t offset, const expression_value& expression, fixup_kind kind, int size) {
    as.fixes.fixups.push_back({uint32_t(offset), expression.label, expression.value, uint8_t(as.current), kind,
                         uint8_t(size), expression.other != no_name});
    if (expression.other != no_name) as.fixes.other_labels.push_back(expression.other);
    if (kind == FIX_BRANCH && size < 4)
        as.fixes.jump_places.push_back({uint32_t(as.file_names.size() - 1), as.line_number});
}

// ROM and RAM routines end on a word; RAMSTART and EXTSTART fall on 256-byte boundaries.
void lay_out(assembly& as) {
    auto& s = as.sections;
    for (int i = 0; i < section_count; ++i) as.first_pass_sizes[i] = s[i].counter;
    s[SECTION_CODE].padded = round_up(s[SECTION_CODE].counter, 4);
    s[SECTION_VCODE].padded = round_up(s[SECTION_VCODE].counter, 4);
    uint64_t rom = header_size + s[SECTION_CODE].padded;
    s[SECTION_DATA].padded = round_up(rom + s[SECTION_DATA].counter, 256) - rom;
    s[SECTION_VDATA].padded = round_up(s[SECTION_VCODE].padded + s[SECTION_VDATA].counter, 256) -
                              s[SECTION_VCODE].padded;
    allocate_sections(as);
    s[SECTION_CODE].base = header_size;
    s[SECTION_DATA].base = uint32_t(rom);
    as.ramstart = uint32_t(rom + s[SECTION_DATA].padded);
    s[SECTION_VCODE].base = as.ramstart;
    s[SECTION_VDATA].base = uint32_t(as.ramstart + s[SECTION_VCODE].padded);
    uint64_t endmem = s[SECTION_VDATA].base + s[SECTION_VDATA].padded + as.ext_size;
    if (endmem > 0xFFFFFFFFull) fatal(as, "Memory size " + std::to_string(endmem) + " is beyond 32 bits");
    if (address_of(as, ":main") == 0) fatal(as, "No :main defined");
}

// An undefined label is 0.
uint32_t label_address(const assembly& as, const label_def& label) {
    return label.section == no_section ? 0 : uint32_t(as.sections[label.section].base + label.offset);
}

std::array<uint8_t, header_size> make_header(const assembly& as) {
    const auto& vdata = as.sections[SECTION_VDATA];
    uint32_t extstart = uint32_t(vdata.base + vdata.padded);
    const uint32_t fields[8] = {0x476C756C, 0x00020000, as.ramstart, extstart, uint32_t(extstart + as.ext_size),
                                as.stack_size, address_of(as, ":main"), address_of(as, ":string_decoding_table")};
    std::array<uint8_t, header_size> header{};
    for (int i = 0; i < 8; ++i) put_word(header.data() + 4 * i, fields[i]);
    return header;
}

uint32_t story_checksum(const std::array<uint8_t, header_size>& header, const assembly& as) {
    uint32_t sum = sum_words(header.data(), header.size());
    for (const section_state& section : as.sections) sum += sum_words(section.bytes.data(), section.bytes.size());
    return sum;
}
