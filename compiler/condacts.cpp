#include "condacts.h"

namespace {

// Kind 0 is a condition, 1 an action; the exit kind tells the code generator how the entry
// goes on after the action.
std::vector<condact_def> make_rows() {
    return {
        {"sinCondacto", 0, {}, 0},  // 0: reserved, never matches a source name
        {"AT", 0, {ARG_LOCATION}, 0},  // 1
        {"NOTAT", 0, {ARG_LOCATION}, 0},  // 2
        {"ATGT", 0, {ARG_LOCATION}, 0},  // 3
        {"ATLT", 0, {ARG_LOCATION}, 0},  // 4
        {"PRESENT", 0, {ARG_OBJECT}, 0},  // 5
        {"ABSENT", 0, {ARG_OBJECT}, 0},  // 6
        {"WORN", 0, {ARG_OBJECT}, 0},  // 7
        {"NOTWORN", 0, {ARG_OBJECT}, 0},  // 8
        {"CARRIED", 0, {ARG_OBJECT}, 0},  // 9
        {"NOTCARR", 0, {ARG_OBJECT}, 0},  // 10
        {"CHANCE", 0, {ARG_PERCENT}, 0},  // 11
        {"ZERO", 0, {ARG_FLAG}, 0},  // 12
        {"NOTZERO", 0, {ARG_FLAG}, 0},  // 13
        {"EQ", 0, {ARG_FLAG, ARG_VALUE}, 0},  // 14
        {"GT", 0, {ARG_FLAG, ARG_VALUE}, 0},  // 15
        {"LT", 0, {ARG_FLAG, ARG_VALUE}, 0},  // 16
        {"ADJECT1", 0, {ARG_ADJECTIVE}, 0},  // 17
        {"ADVERB", 0, {ARG_ADVERB}, 0},  // 18
        {"TIMEOUT", 0, {}, 0},  // 19
        {"ISAT", 0, {ARG_OBJECT, ARG_LOCATION_PLUS}, 0},  // 20
        {"PREP", 0, {ARG_PREPOSITION}, 0},  // 21
        {"NOUN2", 0, {ARG_NOUN}, 0},  // 22
        {"ADJECT2", 0, {ARG_ADJECTIVE}, 0},  // 23
        {"SAME", 0, {ARG_FLAG, ARG_FLAG}, 0},  // 24
        {"NOTEQ", 0, {ARG_FLAG, ARG_VALUE}, 0},  // 25
        {"NOTSAME", 0, {ARG_FLAG, ARG_FLAG}, 0},  // 26
        {"ISNOTAT", 0, {ARG_OBJECT, ARG_LOCATION_PLUS}, 0},  // 27
        {"INVEN", 1, {}, 3},  // 28
        {"DESC", 1, {}, 1},  // 29
        {"QUIT", 0, {}, 0},  // 30
        {"END", 1, {}, 2},  // 31
        {"DONE", 1, {}, 3},  // 32
        {"OK", 1, {}, 3},  // 33
        {"ANYKEY", 1, {}, 0},  // 34
        {"SAVE", 1, {}, 1},  // 35
        {"LOAD", 1, {}, 1},  // 36
        {"TURNS", 1, {}, 0},  // 37
        {"SCORE", 1, {}, 0},  // 38
        {"CLS", 1, {}, 0},  // 39
        {"DROPALL", 1, {}, 0},  // 40
        {"AUTOG", 1, {}, 4},  // 41
        {"AUTOD", 1, {}, 4},  // 42
        {"AUTOW", 1, {}, 4},  // 43
        {"AUTOR", 1, {}, 4},  // 44
        {"PAUSE", 1, {ARG_VALUE}, 0},  // 45
        {"GOTO", 1, {ARG_LOCATION}, 0},  // 46
        {"MESSAGE", 1, {ARG_MESSAGE}, 0},  // 47
        {"REMOVE", 1, {ARG_OBJECT}, 4},  // 48
        {"GET", 1, {ARG_OBJECT}, 4},  // 49
        {"DROP", 1, {ARG_OBJECT}, 4},  // 50
        {"WEAR", 1, {ARG_OBJECT}, 4},  // 51
        {"DESTROY", 1, {ARG_OBJECT}, 0},  // 52
        {"CREATE", 1, {ARG_OBJECT}, 0},  // 53
        {"SWAP", 1, {ARG_OBJECT, ARG_OBJECT}, 0},  // 54
        {"PLACE", 1, {ARG_OBJECT, ARG_LOCATION_PLUS}, 0},  // 55
        {"SET", 1, {ARG_FLAG}, 0},  // 56
        {"CLEAR", 1, {ARG_FLAG}, 0},  // 57
        {"PLUS", 1, {ARG_FLAG, ARG_VALUE}, 0},  // 58
        {"MINUS", 1, {ARG_FLAG, ARG_VALUE}, 0},  // 59
        {"LET", 1, {ARG_FLAG, ARG_VALUE}, 0},  // 60
        {"NEWLINE", 1, {}, 0},  // 61
        {"PRINT", 1, {ARG_FLAG}, 0},  // 62
        {"SYSMESS", 1, {ARG_SYSMESS}, 0},  // 63
        {"COPYOF", 1, {ARG_OBJECT, ARG_FLAG}, 0},  // 64
        {"COPYOO", 1, {ARG_OBJECT, ARG_OBJECT}, 0},  // 65
        {"COPYFO", 1, {ARG_FLAG, ARG_OBJECT}, 0},  // 66
        {"COPYFF", 1, {ARG_FLAG, ARG_FLAG}, 0},  // 67
        {"LISTOBJ", 1, {}, 0},  // 68
        {"RAMSAVE", 1, {}, 0},  // 69
        {"RAMLOAD", 1, {ARG_FLAG}, 0},  // 70
        {"BELL", 1, {}, 0},  // 71
        {"ADD", 1, {ARG_FLAG, ARG_FLAG}, 0},  // 72
        {"SUB", 1, {ARG_FLAG, ARG_FLAG}, 0},  // 73
        {"PARSE", 0, {}, 0},  // 74
        {"LISTAT", 1, {ARG_LOCATION_PLUS}, 0},  // 75
        {"LISTNPC", 1, {ARG_LOCATION_PLUS}, 0},  // 76
        {"PROCESS", 1, {ARG_PROCESS}, 0},  // 77
        {"MES", 1, {ARG_MESSAGE}, 0},  // 78
        {"MODE", 1, {ARG_VALUE}, 0},  // 79
        {"TIME", 1, {ARG_VALUE, ARG_VALUE}, 0},  // 80
        {"DOALL", 1, {ARG_LOCATION_PLUS}, 3},  // 81
        {"PROMPT", 1, {ARG_SYSMESS}, 0},  // 82
        {"WEIGH", 1, {ARG_OBJECT, ARG_FLAG}, 0},  // 83
        {"PUTIN", 1, {ARG_OBJECT, ARG_LOCATION}, 4},  // 84
        {"TAKEOUT", 1, {ARG_OBJECT, ARG_LOCATION}, 4},  // 85
        {"NEWTEXT", 1, {}, 0},  // 86
        {"ABILITY", 1, {ARG_VALUE, ARG_VALUE}, 0},  // 87
        {"WEIGHT", 1, {ARG_FLAG}, 0},  // 88
        {"RANDOM", 1, {ARG_FLAG}, 0},  // 89
        {"WHATO", 1, {}, 0},  // 90
        {"RESET", 1, {ARG_LOCATION}, 1},  // 91
        {"PUTO", 1, {ARG_LOCATION_PLUS}, 0},  // 92
        {"NOTDONE", 1, {}, 3},  // 93
        {"AUTOP", 1, {ARG_LOCATION}, 4},  // 94
        {"AUTOT", 1, {ARG_LOCATION}, 4},  // 95
        {"MOVE", 0, {ARG_FLAG}, 0},  // 96
        {"EXTERN", 1, {ARG_VALUE}, 0},  // 97
        {"PAPER", 1, {ARG_VALUE}, 0},  // 98
        {"INK", 1, {ARG_VALUE}, 0},  // 99
        {"BORDER", 1, {ARG_VALUE}, 0},  // 100
        {"CHARSET", 1, {ARG_VALUE}, 0},  // 101
        {"LINE", 1, {ARG_VALUE}, 0},  // 102
        {"PICTURE", 1, {ARG_VALUE}, 0},  // 103
        {"GRAPHIC", 1, {ARG_VALUE}, 0},  // 104
        {"INPUT", 1, {ARG_VALUE}, 0},  // 105
        {"SAVEAT", 1, {}, 0},  // 106
        {"BACKAT", 1, {}, 0},  // 107
        {"PRINTAT", 1, {ARG_VALUE, ARG_VALUE}, 0},  // 108
        {"PROTECT", 1, {}, 0},  // 109
        {"BEEP", 1, {ARG_VALUE, ARG_VALUE, ARG_VALUE}, 0},  // 110
        {"SOUND", 1, {ARG_VALUE}, 0},  // 111
        {"OZERO", 0, {ARG_OBJECT, ARG_VALUE}, 0},  // 112
        {"ONOTZERO", 0, {ARG_OBJECT, ARG_VALUE}, 0},  // 113
        {"OSET", 1, {ARG_OBJECT, ARG_VALUE}, 0},  // 114
        {"OCLEAR", 1, {ARG_OBJECT, ARG_VALUE}, 0},  // 115
        {"ISLIGHT", 0, {}, 0},  // 116
        {"ISNOTLIGHT", 0, {}, 0},  // 117
        {"DEBUG", 1, {ARG_VALUE}, 0},  // 118
        {"WRITE", 1, {ARG_STRING}, 0},  // 119
        {"TRANSCRIPT", 1, {ARG_VALUE}, 0},  // 120
        {"VERSION", 1, {}, 0},  // 121
        {"WRITELN", 1, {ARG_STRING}, 0},  // 122
        {"RESTART", 1, {}, 0},  // 123
    };
}

}  // namespace

const std::vector<condact_def>& builtin_condacts() {
    static const std::vector<condact_def> rows = make_rows();
    return rows;
}
