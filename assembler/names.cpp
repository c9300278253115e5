/*
 * Keeps names in an open-addressed hash table whose slots lead to numbers; the numbers index
 * places_ and hashes_, and text_ holds the bytes end to end. A lookup starts at the slot given by
 * the low hash bits and steps forward until it meets the name or a free slot. Interning puts a new
 * name in that free slot. At least half the slots stay free, so every probe ends.
 */
#include "names.h"

#include <cstring>

namespace {

// Eight bytes at a time: label names are long and alike in their first characters.
uint64_t hash_of(std::string_view name) {
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    uint64_t tail = 0;
    if (name.size() > i) std::memcpy(&tail, name.data() + i, name.size() - i);
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

constexpr uint64_t tag_bits = 0xFFFFFFFF00000000ull;

// Adding 1 keeps the entry of number 0 from looking like a free slot.
uint64_t slot_entry(uint64_t hash, uint32_t number) {
    return (hash & tag_bits) | (uint64_t(number) + 1);
}

uint32_t number_in(uint64_t entry) {
    return uint32_t(entry) - 1;
}

}  // namespace

std::string_view name_table::name(uint32_t number) const {
    return std::string_view(text_).substr(places_[number].start, places_[number].length);
}

// The slot holding name, or the free slot where it would go.
size_t name_table::slot_of(std::string_view name, uint64_t hash) const {
    size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        uint64_t held = slots_[slot];
        if (held == 0) return slot;
        if ((held & tag_bits) == (hash & tag_bits) && this->name(number_in(held)) == name) return slot;
    }
}

void name_table::grow() {
    slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, 0);
    size_t mask = slots_.size() - 1;
    for (uint32_t number = 0; number < size(); ++number) {
        // The names are distinct, so the first free slot will do and no name is compared.
        size_t slot = hashes_[number] & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = slot_entry(hashes_[number], number);
    }
}

uint32_t name_table::find(std::string_view name) const {
    if (slots_.empty()) return no_name;
    uint64_t held = slots_[slot_of(name, hash_of(name))];
    return held == 0 ? no_name : number_in(held);
}

uint32_t name_table::intern(std::string_view name) {
    return intern(name, hash_of(name));
}

uint32_t name_table::intern(std::string_view name, uint64_t hash) {
    // This comes before the probe, since growing moves the entries and an empty table has no slot
    // to read. With 1024 slots, the 513th name gives 1026 and doubles them.
    if ((size() + 1) * 2 > slots_.size()) grow();
    size_t slot = slot_of(name, hash);
    if (slots_[slot] != 0) return number_in(slots_[slot]);
    uint32_t number = size();
    slots_[slot] = slot_entry(hash, number);
    hashes_.push_back(hash);
    places_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(name.size())});
    text_.append(name);
    return number;
}
