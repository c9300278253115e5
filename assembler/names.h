// Interned names: each distinct name gets a small number and its bytes are kept once, so that
// labels and opcodes are found by hashing a view of the line, with no string per use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint32_t no_name = UINT32_MAX;

class name_table {
public:
    // The number of name, added when it is new; numbers count up from 0.
    uint32_t intern(std::string_view name);
    // The same, with the name's hash as hash(number) of a table gives it.
    uint32_t intern(std::string_view name, uint64_t hash);
    uint64_t hash(uint32_t number) const { return hashes_[number]; }
    // The number of name, or no_name.
    uint32_t find(std::string_view name) const;
    std::string_view name(uint32_t number) const;
    uint32_t size() const { return static_cast<uint32_t>(places_.size()); }

private:
    size_t slot_of(std::string_view name, uint64_t hash) const;
    void grow();

    // The high half of the hash of the name there, and its number + 1; 0 for a free slot. A probe
    // compares hashes in the slot itself and reads a name only when they agree.
    std::vector<uint64_t> slots_;
    std::vector<uint64_t> hashes_;  // by number, to grow without hashing again
    struct place {
        uint32_t start;  // where its bytes start in text_
        uint32_t length;
    };
    std::vector<place> places_;  // by number
    std::string text_;
};
