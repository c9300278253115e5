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
    // The number of name, or no_name.
    uint32_t find(std::string_view name) const;
    std::string_view name(uint32_t number) const;
    uint32_t size() const { return static_cast<uint32_t>(starts_.size()); }

private:
    size_t slot_of(std::string_view name, uint64_t hash) const;
    void grow();

    std::vector<uint32_t> slots_;   // number + 1 of the name hashed there; 0 for a free slot
    std::vector<uint64_t> hashes_;  // by number, to grow without hashing again
    std::vector<uint32_t> starts_;  // by number, where its bytes start in text_
    std::vector<uint32_t> lengths_;
    std::string text_;
};
