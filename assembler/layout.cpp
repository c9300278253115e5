// The sections and the story file layout: byte counters, padding, label addresses, header and
// checksum.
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

void allocate_sections(assembly& as) {
    uint64_t total = header_size;
    for (int id : allocation_order) {
        section_state& section = as.sections[id];
        total += section.padded;
        bool refused = total > as.limits.max_memory;
        if (!refused) {
            try {
                section.bytes.assign(section.padded, 0);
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
    auto found = as.labels.find(name);
    return found == as.labels.end() ? 0 : label_address(as, found->second);
}

}  // namespace

void emit_bytes(assembly& as, const uint8_t* data, size_t count) {
    section_state& section = as.sections[as.current];
    if (as.pass == 2 && section.counter + count <= section.bytes.size())
        std::memcpy(section.bytes.data() + section.counter, data, count);
    section.counter += count;
}

void emit_value(assembly& as, uint32_t value, int size) {
    uint8_t bytes[4];
    put_word(bytes, value);
    emit_bytes(as, bytes + 4 - size, size);
}

void reserve_bytes(assembly& as, uint64_t count) {
    section_state& section = as.sections[as.current];
    section.counter = std::min(section.counter + count, counter_ceiling);
}

uint64_t current_address(const assembly& as) {
    return as.sections[as.current].base + as.sections[as.current].counter;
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

uint32_t label_address(const assembly& as, const label_def& label) {
    return uint32_t(as.sections[label.section].base + label.offset);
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
