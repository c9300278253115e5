// What the compiler's listing and the runtime's sources both spell: the header of a Glulx
// function, the labels of the flags and the flags the process code tests. The runtime's sources
// reach these through names the generator defines before it reads them ($F_VERBO...).
#pragma once

#include <span>
#include <string>
#include <string_view>

inline constexpr int verb_flag = 33;  // the verb of the player's order
inline constexpr int noun_flag = 34;  // its first noun

// ":flag033": the label of a flag's four-byte cell.
std::string flag_label(int flag);

// The header of a Glulx function whose arguments arrive in `locals` four-byte locals, as one
// line of the listing with its line break.
std::string function_header(int locals);

// The names the generator of the runtime defines for every source.
struct runtime_name {
    std::string_view name;
    int flag;
};
std::span<const runtime_name> runtime_flag_names();
