// The values that waited for the layout, filled in in the order of the listing, with the
// messages the second pass over the listing used to print: an undefined label, a branch whose
// offset does not fit its operand.
#include <ostream>

#include "assembler.h"

namespace {

// Every use of an undefined label is reported, each time, and counts as 0.
uint32_t label_value(assembly& as, uint32_t number) {
    uint32_t address = label_address(as, as.labels[number]);
    if (address == 0) as.out << "Warning: label lookup " << as.label_names.name(number) << " @ 0\n";
    return address;
}

// The pass appends to a group's fixups, other_labels and jump_places together, in listing
// order: each fix-up with has_other owns the next other label, each branch of fewer than four
// bytes the next place. The cursor walks the two side lists in step with the fix-ups, so a
// group's fix-ups are resolved once each, in the order they were made.
struct fixup_cursor {
    const fixup_group& group;
    size_t other = 0;  // the next of group.other_labels
    size_t place = 0;  // the next of group.jump_places
};

uint32_t whole_label(const fixup_group& group, uint32_t number) {
    return group.labels.empty() ? number : group.labels[number];
}

uint32_t fixup_value(assembly& as, const fixup& f, fixup_cursor& cursor) {
    uint32_t value = f.addend;
    if (f.label != no_name) value += label_value(as, whole_label(cursor.group, f.label));
    if (f.has_other) value += label_value(as, whole_label(cursor.group, cursor.group.other_labels[cursor.other++]));
    return value;
}

// The branch goes to (address after the instruction) + offset - 2; 0 and 1 mean return 0 and 1.
uint32_t branch_offset(assembly& as, const fixup& f, uint32_t offset_in_section, uint32_t target,
                       fixup_cursor& cursor) {
    bool reported = f.size < 4;
    message_place place = reported ? cursor.group.jump_places[cursor.place++] : message_place{};
    if (target <= 1) return target;
    uint32_t after = as.sections[f.section].base + offset_in_section + f.size;
    int32_t offset = static_cast<int32_t>(target + 2 - after);
    bool fits = f.size == 4 || (f.size == 1 ? offset >= -128 && offset <= 127 : offset >= -32768 && offset <= 32767);
    if (!fits)
        as.out << "Error - Relative jump too big - File " << as.file_names[place.file] << ", line "
               << cursor.group.first_line + place.line << "\n";
    return static_cast<uint32_t>(offset);
}

void resolve_group(assembly& as, const fixup_group& group) {
    fixup_cursor cursor{group};
    for (fixup f : group.fixups) {
        uint32_t offset = uint32_t(group.base[f.section] + f.offset);
        f.section = uint8_t(group.sections[f.section]);
        uint32_t value = fixup_value(as, f, cursor);
        if (f.kind == FIX_RAM) value -= as.ramstart;
        if (f.kind == FIX_BRANCH) value = branch_offset(as, f, offset, value, cursor);
        put_value(as.sections[f.section].bytes.data() + offset, value, f.size);
    }
}

}  // namespace

void resolve_fixups(assembly& as) {
    resolve_group(as, as.fixes);
    for (const fixup_group& group : as.joined) resolve_group(as, group);
    as.fixes = {};
    std::vector<fixup_group>().swap(as.joined);
}
