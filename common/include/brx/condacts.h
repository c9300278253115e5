// The condacts of the language, written once as data. The compiler's rows, the code colouring's
// keywords, the help pages and their index, and the names the runtime prints on its error line
// all come from this table; tests compare each product with it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// How the source reader reads an argument, and whether the back end pushes it (any kind but none).
enum arg_kind : int32_t {
    ARG_NONE = 0,
    ARG_FLAG = 1,
    ARG_VALUE = 2,
    ARG_PERCENT = 3,
    ARG_OBJECT = 4,
    ARG_MESSAGE = 5,
    ARG_SYSMESS = 6,
    ARG_PROCESS = 7,
    ARG_LOCATION = 8,
    ARG_LOCATION_PLUS = 9,
    ARG_ADJECTIVE = 10,
    ARG_ADVERB = 11,
    ARG_PREPOSITION = 12,
    ARG_NOUN = 13,
    ARG_STRING = 14,
};

enum condact_kind : int32_t { CONDACT_CONDITION = 0, CONDACT_ACTION = 1 };

// How an entry goes on after the condact: the first three leave every process at once (the
// location is described again, the game ends, the turn ends); EXIT_ON_FAILURE leaves the table
// when the action failed.
enum condact_exit : int32_t {
    EXIT_NONE = 0,
    EXIT_DESCRIBE = 1,
    EXIT_END_GAME = 2,
    EXIT_END_TURN = 3,
    EXIT_ON_FAILURE = 4,
};

enum condact_flag : unsigned {
    RUNTIME_NAMED = 2,  // the runtime names it on its error line
    PLUG_IN = 4,        // shipped as a plug-in of the library, not a built-in row
};

struct condact_info {
    std::string_view name;
    condact_kind kind;
    std::array<arg_kind, 3> args;
    condact_exit exit;
    unsigned flags;
};

// The built-in condacts in row order (row 1 first), then the plug-ins shipped with the library.
std::span<const condact_info> condact_table();
const condact_info* find_condact_info(std::string_view name);

// A condact's help page is HELP_KEY.html; F1 finds it through the index of these keys.
std::string condact_help_key(const condact_info& condact);
// The key of an argument kind in the help's list of argument kinds ("localidad+", "objeto"...).
std::string_view arg_kind_help_key(arg_kind kind);
