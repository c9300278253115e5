/*
 * Looks through a game that the compiler has accepted for mistakes that would show up in play, and
 * describes each as a finding. The checks read the parsed tables together with the marks, which
 * tie table rows back to source lines, and most walk the condacts through for_each_condact. What a
 * game does through a flag's value cannot be followed, so several checks stay silent rather than
 * guess when they meet it. run_checks calls them in turn, and all append to one vector through
 * reporter; flag_uses is computed once there and shared by the flag and reachability checks.
 */
#include "checks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "brx/text.h"

namespace {

// Flags the runtime gives the player's words and place (see the runtime's flag table).
constexpr int32_t verb_flag = 33;
constexpr int32_t noun_flag = 34;
constexpr int32_t location_flag = 38;
// This and the next constant are bit positions in an object's attributes_1, not masks;
// is_container shifts them into one mask, 4 + 64 = 68.
constexpr int32_t container_attribute_bit = 2;
constexpr int32_t supporter_attribute_bit = 6;

// The flags no runtime routine ever sets: a game reads there only what it wrote.
constexpr std::array<std::pair<int32_t, int32_t>, 2> free_flags{{{11, 28}, {64, 255}}};

// Holds a reference to the caller's vector, which must outlive it; findings stay in the order they
// are added.
struct reporter {
    std::vector<finding>& out;
    void error(const char* code, int line, std::string text) {
        out.push_back({severity::error, code, line, std::move(text)});
    }
    void warning(const char* code, int line, std::string text) {
        out.push_back({severity::warning, code, line, std::move(text)});
    }
};

std::string num(int32_t n) {
    return std::to_string(n);
}

// A negative argument means "the value of that flag", except -1, which is an ordinary value here.
// Checks must ask this before they treat an argument as a number of something.
bool is_flag_reference(int32_t value) {
    return value < 0 && value != -1;
}

// The flag is in the low byte: -206 & 0xff is 50. Call it only when is_flag_reference holds, since
// it would turn -1 into 255.
int32_t flag_of_reference(int32_t value) {
    return value & 0xff;
}

// A word of the source, shown in UTF-8.
std::string shown(std::string_view cp1252) {
    return cp1252_to_utf8_shown(cp1252);
}

// The longest word of the number and type, which names it best (NORTE rather than N); other
// than the word except.
std::string word_name(const adventure_database& db, int32_t number, int32_t type, std::string_view except = {}) {
    const std::string* best = nullptr;
    for (const auto& [text, word] : db.vocabulary.entries) {
        // except is compared with the stored text, in the source's own bytes, before any
        // conversion to UTF-8.
        if (word.number != number || word.type != type || text == except) continue;
        if (!best || text.size() > best->size()) best = &text;
    }
    return best ? shown(*best) : std::string{};
}

// An exit's slot is a word number, so its name is looked up among the nouns and then among the
// verbs; a slot with no word is shown by its number.
std::string direction_name(const adventure_database& db, int32_t slot) {
    std::string name = word_name(db, slot, NOUN);
    if (name.empty()) name = word_name(db, slot, VERB);
    return name.empty() ? "número " + num(slot) : name;
}

std::set<int32_t> numbers_of(const std::vector<numbered_mark>& marks) {
    std::set<int32_t> numbers;
    for (const auto& m : marks) numbers.insert(m.number);
    return numbers;
}

// Returns the first mark with the number, or 0, which a finding uses for "no line".
int32_t line_of(const std::vector<numbered_mark>& marks, int32_t number) {
    for (const auto& m : marks)
        if (m.number == number) return m.line;
    return 0;
}

// ---- One walk over every condact, with where it stands ----

struct condact_site {
    int process;
    int entry;
    int index;
    const condact_def& def;
    const condact_call& call;
    int32_t line;
    // Takes 0 to 2; anything above 1 gives the third argument.
    int32_t arg(int i) const { return i == 0 ? call.arg1 : i == 1 ? call.arg2 : call.arg3; }
};

// Visits processes, entries and condacts in table order. flag_uses counts on this to keep the
// first reading line, and check_after_end to see an ending condact before those behind it. def and
// call refer into the database, so a visitor that keeps a site must not outlive it.
void for_each_condact(const checked_game& g, const std::function<void(const condact_site&)>& visit) {
    for (int p = 0; p < process_count; ++p) {
        const entry_list& entries = g.db.process_table[p];
        const auto& marks = g.marks.entries[p];
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const auto& condacts = entries[e].condacts;
            for (std::size_t k = 0; k < condacts.size(); ++k) {
                int32_t line = e < marks.size() && k < marks[e].condact_lines.size() ? marks[e].condact_lines[k] : 0;
                visit({p, static_cast<int>(e), static_cast<int>(k), g.db.condact_table[condacts[k].condact],
                       condacts[k], line});
            }
        }
    }
}

bool named(const condact_site& site, std::string_view name) {
    return site.def.name == name;
}

// ---- Numbers the format keeps only the low byte of ----

void check_word_numbers(const checked_game& g, reporter& r) {
    for (const word_mark& w : g.marks.words) {
        if (w.number >= 0 && w.number <= 255) continue;
        // For example, 300 is kept as 300 & 0xff = 44.
        int32_t stored = w.number & 0xff;
        std::string text = "la palabra " + shown(w.text) + " tiene el número " + num(w.number) +
                           ", pero el vocabulario solo guarda números del 0 al 255: se guarda como " + num(stored);
        // Looks for a word of the same type that already has the stored number, since the two
        // would then be synonyms; passing w.text keeps the word from being named as its own
        // double.
        std::string same = word_name(g.db, stored, w.type, w.text);
        if (!same.empty()) text += ", el número de " + same;
        r.error("R201", w.line, text + ". Dale un número libre entre 0 y 255.");
    }
}

// A word argument may be written as a number, which the format keeps in a byte too (255: none).
void check_word_arguments(const checked_game& g, reporter& r) {
    for_each_condact(g, [&](const condact_site& s) {
        for (int i = 0; i < 3; ++i) {
            arg_kind kind = s.def.args[i];
            int32_t value = s.arg(i);
            bool word = kind == ARG_ADJECTIVE || kind == ARG_ADVERB || kind == ARG_PREPOSITION || kind == ARG_NOUN;
            // Flag references are negative by design and are left out. The value -1 is not one, so
            // in a word argument it is reported, with 255 as its stored byte.
            if (!word || is_flag_reference(value) || (value >= 0 && value <= 255)) continue;
            r.error("R209", s.line, s.def.name + " " + num(value) + " da un número de palabra que no cabe en un byte: "
                                    "se guarda como " + num(value & 0xff) + ". Escribe la palabra, o un número "
                                    "entre 0 y 254.");
        }
    });
}

// ---- References to what does not exist ----

void check_exits(const checked_game& g, reporter& r) {
    std::set<std::pair<int32_t, int32_t>> seen;
    std::set<int32_t> rows_without_place;
    for (const exit_mark& x : g.marks.exits) {
        int32_t to = g.db.connection_table[x.location][x.slot].destination;
        // The location is added to the set only when it does not exist, and insert succeeds only
        // the first time, so a row of many exits gives one R111.
        if (x.location > g.db.last_location && rows_without_place.insert(x.location).second)
            r.warning("R111", x.line, "estas salidas son de la localidad " + num(x.location) +
                                          ", que no existe: nadie las usará. Añade la localidad en /LTX o "
                                          "borra sus salidas.");
        // A failed insert means that this location and slot have been seen before, so R110 falls
        // on the later line.
        if (!seen.insert({x.location, x.slot}).second)
            r.warning("R110", x.line, "la localidad " + num(x.location) + " tiene dos salidas " +
                                          direction_name(g.db, x.slot) +
                                          " y solo vale la última. Borra una de las dos.");
        if (to >= 0 && to <= g.db.last_location) continue;
        r.error("R202", x.line, "la salida " + direction_name(g.db, x.slot) + " de la localidad " +
                                    num(x.location) + " lleva a la localidad " + num(to) +
                                    ", que no existe (la última es la " + num(g.db.last_location) +
                                    "). Corrige el número o añade esa localidad en /LTX.");
    }
}

// A container holds what is inside it, a supporter what is on it: both in the location of their
// own number.
bool is_container(const adventure_database& db, int32_t object) {
    constexpr uint32_t holds = (1u << container_attribute_bit) | (1u << supporter_attribute_bit);
    // The range tests come before the table access, so callers may pass negative numbers or
    // locations beyond the last object.
    return object >= 0 && object <= db.last_object && object < object_count &&
           (db.object_table[object].attributes_1 & holds);
}

// Location n also holds what is inside container n, or on supporter n.
bool valid_start(const adventure_database& db, int32_t location) {
    // With 20 as the last location, an object may still start in 60 if object 60 is a container.
    // The second range relies on the special places having consecutive values from
    // LOCATION_NOT_CREATED up to LOCATION_CARRIED.
    return (location >= 0 && location <= db.last_location) ||
           (location >= LOCATION_NOT_CREATED && location <= LOCATION_CARRIED) || is_container(db, location);
}

void check_objects(const checked_game& g, reporter& r) {
    std::set<int32_t> listed = numbers_of(g.marks.objects);
    for (const numbered_mark& o : g.marks.objects) {
        int32_t at = g.db.object_table[o.number].location;
        if (valid_start(g.db, at)) continue;
        r.error("R203", o.line, "el objeto " + num(o.number) + " empieza en la localidad " + num(at) +
                                    ", que no existe, y el jugador no lo encontrará nunca. Pon una localidad "
                                    "entre 0 y " + num(g.db.last_location) +
                                    ", o _ (no creado), WORN (puesto) o CARRIED (llevado).");
    }
    // The opposite direction: objects up to last_object that have no /OBJ mark. They have no line
    // there, so the finding points to their /OTX text.
    for (int32_t n = 0; n <= g.db.last_object; ++n) {
        if (listed.count(n)) continue;
        r.error("R204", line_of(g.marks.texts[OBJECT_TEXTS], n),
                "el objeto " + num(n) + " tiene texto en /OTX pero ninguna línea en /OBJ, así que empieza "
                "en la localidad 0 con el nombre de la palabra 0. Añade su línea en /OBJ.");
    }
}

// What a condact argument of each kind must name, and what to say when it names nothing.
struct target_rule {
    arg_kind kind;
    const char* code;
    const char* what;   // "el proceso"
    const char* where;  // how to add it
};

// The order of these rows is tied to the array existing in check_condact_targets, which is read
// with the same index; a new row needs its set of numbers at the same place there.
const target_rule target_rules[] = {
    {ARG_PROCESS, "R205", "el proceso", "Añade /PRO {n} o corrige el número."},
    {ARG_MESSAGE, "R206", "el mensaje", "Añade /{n} en /MTX o corrige el número."},
    {ARG_SYSMESS, "R207", "el mensaje del sistema", "Añade /{n} en /STX o corrige el número."},
};

// Fills the first {n} only, so "Añade /{n} en /MTX" with 12 becomes "Añade /12 en /MTX". A text
// without the mark comes back unchanged.
std::string with_number(std::string text, int32_t n) {
    auto at = text.find("{n}");
    if (at != std::string::npos) text.replace(at, 3, num(n));
    return text;
}

void check_condact_targets(const checked_game& g, reporter& r) {
    // One set of declared numbers for each row of target_rules, in that order. They come from the
    // marks, so they hold what the source declares.
    const std::set<int32_t> existing[] = {numbers_of(g.marks.processes),
                                          numbers_of(g.marks.texts[USER_TEXTS]),
                                          numbers_of(g.marks.texts[SYSTEM_TEXTS])};
    for_each_condact(g, [&](const condact_site& s) {
        for (int i = 0; i < 3; ++i) {
            int32_t value = s.arg(i);
            if (is_flag_reference(value)) continue;
            for (std::size_t t = 0; t < std::size(target_rules); ++t) {
                const target_rule& rule = target_rules[t];
                // An argument matches at most one rule by its kind; kinds without a rule, such as
                // objects and flags, pass unchecked here.
                if (s.def.args[i] != rule.kind || existing[t].count(value)) continue;
                r.error(rule.code, s.line, s.def.name + " " + num(value) + " nombra " + rule.what + " " +
                                               num(value) + ", que no existe. " + with_number(rule.where, value));
            }
        }
    });
}

// ---- Bytes the player would not see as written ----

void check_bytes(const checked_game& g, reporter& r) {
    const std::string& s = g.source;
    int32_t line = 1;
    bool reported_line = false;
    // A line is a comment only when ";" is its very first character. The first line is decided
    // here and the others at each newline, by looking one byte ahead.
    bool comment = !s.empty() && s[0] == ';';
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            ++line;
            reported_line = false;
            comment = i + 1 < s.size() && s[i + 1] == ';';
            continue;
        }
        // One finding per line is enough: a line full of bad bytes would otherwise bury the rest
        // of the report.
        if (comment || reported_line) continue;
        // A carriage return right before a newline is part of a CRLF line end and is accepted;
        // elsewhere it counts as a control character.
        bool lone_cr = c == '\r' && !(i + 1 < s.size() && s[i + 1] == '\n');
        // Tested before the general control range, which also contains 0, because a null byte is
        // an error and the others are warnings.
        if (c == 0) {
            r.error("R208", line, "esta línea tiene un carácter nulo (código 0), que corta el texto en ese "
                                  "punto: el resto no se verá. Bórralo.");
            reported_line = true;
        } else if ((c < 0x20 && c != '\t' && c != '\r') || lone_cr || c == 0x7f) {
            r.warning("R120", line, "esta línea tiene un carácter de control (código " + num(c) +
                                        ") que el jugador no verá como esperas. Bórralo.");
            reported_line = true;
        } else if (cp1252_is_undefined(c)) {
            r.warning("R121", line, "esta línea tiene el byte " + num(c) +
                                        ", que no es ningún carácter en Windows-1252 y se verá como «?». Bórralo.");
            reported_line = true;
        }
    }
}

void check_encoding(const checked_game& g, reporter& r) {
    const std::string& s = g.source;
    auto first = std::find_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // A source of plain ASCII reads the same in both encodings, so there is nothing to report
    // without a byte of 0x80 or more.
    if (first == s.end() || !is_utf8_text(s)) return;
    int32_t line = 1 + static_cast<int32_t>(std::count(s.begin(), first, '\n'));
    r.warning("R122", line, "la fuente está escrita en UTF-8, pero Brelandix la lee en Windows-1252: las letras "
                            "acentuadas se verán mal. Guárdala en Windows-1252 (el editor lo hace).");
}

// ---- Flags: who reads and who sets them ----

// Action positions that only read their flag; every other flag position of an action sets it.
const struct {
    const char* name;
    int position;
} reading_positions[] = {{"PRINT", 0}, {"COPYFO", 0}, {"COPYFF", 0}, {"ADD", 0}, {"SUB", 0}};

// Takes a position whose argument kind is a flag. In COPYFF, position 0 is read and position 1 is
// set; a new action that only reads a flag must be added to reading_positions, or it will count as
// setting it.
bool reads_flag(const condact_site& s, int i) {
    if (s.def.kind == CONDACT_CONDITION) return true;
    return std::any_of(std::begin(reading_positions), std::end(reading_positions),
                       [&](const auto& p) { return named(s, p.name) && p.position == i; });
}

// MOVE is named apart because it sets its flag although it is not an action in the table; as a
// condition it also counts as reading it.
bool sets_flag(const condact_site& s, int i) {
    return s.def.kind == CONDACT_ACTION ? !reads_flag(s, i) : named(s, "MOVE");
}

struct flag_use {
    // Filled with emplace, which keeps an existing entry, so the line is that of the first reading
    // in table order.
    std::map<int32_t, int32_t> first_read;  // flag -> line
    std::set<int32_t> set;
    bool set_unknown = false;  // some condact sets a flag named by another flag
    bool location_unknown = false;  // flag 38 takes a value the checker cannot follow
    std::set<int32_t> location_values;  // flag 38 := value
};

flag_use flag_uses(const checked_game& g) {
    flag_use use;
    for_each_condact(g, [&](const condact_site& s) {
        for (int i = 0; i < 3; ++i) {
            int32_t value = s.arg(i);
            // Applies to arguments of every kind: an object or message taken from a flag also
            // reads that flag.
            if (is_flag_reference(value)) use.first_read.emplace(flag_of_reference(value), s.line);
            if (s.def.args[i] != ARG_FLAG) continue;
            if (is_flag_reference(value)) {
                // The flag that receives the value is itself chosen during play, so it could be
                // any of them, the location flag included. Both unknown marks are set, which
                // silences check_flags and check_reachable.
                if (sets_flag(s, i)) use.set_unknown = use.location_unknown = true;
                continue;
            }
            if (reads_flag(s, i)) use.first_read.emplace(value, s.line);
            if (!sets_flag(s, i)) continue;
            use.set.insert(value);
            // MOVE leaves the location followable, since check_reachable adds the destinations of
            // the connection table itself.
            if (value != location_flag || named(s, "MOVE")) continue;
            // LET 38 5 adds 5 to the locations that can be reached. A value taken from a flag, or
            // another condact that sets 38, makes the location unknown.
            if (named(s, "LET") && !is_flag_reference(s.call.arg2))
                use.location_values.insert(s.call.arg2);
            else
                use.location_unknown = true;
        }
    });
    return use;
}

// Both ends of a range belong to it: 28 and 64 are free, 29 and 63 are not.
bool is_free_flag(int32_t flag) {
    return std::any_of(free_flags.begin(), free_flags.end(),
                       [&](const auto& range) { return flag >= range.first && flag <= range.second; });
}

void check_flags(const flag_use& use, reporter& r) {
    // A flag that seems never set might be the one written through another flag, so no warning
    // would be certain.
    if (use.set_unknown) return;
    for (const auto& [flag, line] : use.first_read) {
        if (!is_free_flag(flag) || use.set.count(flag)) continue;
        r.warning("R105", line, "el indicador " + num(flag) + " se consulta aquí, pero ningún condacto le da "
                                    "valor: siempre vale 0. Dale valor con SET, LET o PLUS, o consulta otro "
                                    "indicador.");
    }
}

// ---- What is never used or never reached ----

const struct {
    const char* name;
    int position;
} location_movers[] = {{"GOTO", 0}, {"RESET", 0}, {"SETEXIT", 1}};

// This is not a walk from the start: a location counts as reached if an exit leads to it, even
// from one that is itself unreachable. Two locations joined only to each other therefore give no
// warning. The set may also hold numbers that are no location, which does no harm, as only those
// with a /LTX text are looked up.
void check_reachable(const checked_game& g, const flag_use& use, reporter& r) {
    if (use.location_unknown) return;
    std::set<int32_t> reached = use.location_values;
    reached.insert(0);  // where the game starts
    for (int loc = 0; loc <= g.db.last_connection && loc < location_count; ++loc)
        for (const connection_slot& slot : g.db.connection_table[loc]) reached.insert(slot.destination);
    bool unknown = false;
    for_each_condact(g, [&](const condact_site& s) {
        for (const auto& mover : location_movers) {
            if (!named(s, mover.name)) continue;
            int32_t value = s.arg(mover.position);
            // GOTO with a flag's value could lead anywhere, so the whole check is given up after
            // the walk.
            if (is_flag_reference(value)) unknown = true;
            reached.insert(value);
        }
    });
    if (unknown) return;
    for (int32_t n = 0; n <= g.db.last_object && n < object_count; ++n)
        if (is_container(g.db, n)) reached.insert(n);
    std::set<int32_t> placeholders;  // a location without text only holds a number's place
    for (const text_pair& text : g.db.location_texts)
        if (text.text.find_first_not_of(" \t\n") == std::string::npos) placeholders.insert(text.number);
    for (const numbered_mark& text : g.marks.texts[LOCATION_TEXTS]) {
        if (reached.count(text.number) || placeholders.count(text.number)) continue;
        r.warning("R101", text.line, "ninguna salida ni ningún condacto lleva a la localidad " + num(text.number) +
                                         ": el jugador no podrá llegar a ella. Añade una salida en /CON o un GOTO " +
                                         num(text.number) + ".");
    }
}

// Every value an argument of the kind takes; empty optional when one of them is a flag's value
// in a condact that matters (any, when matters is empty).
std::optional<std::set<int32_t>> named_values(const checked_game& g, arg_kind kind,
                                              std::initializer_list<std::string_view> matters = {}) {
    // The walk cannot be left early, so unknown is noted and turned into an empty result at the
    // end. Callers must keep that result apart from an empty set, which means that no argument of
    // the kind exists.
    std::set<int32_t> values;
    bool unknown = false;
    for_each_condact(g, [&](const condact_site& s) {
        for (int i = 0; i < 3; ++i) {
            if (s.def.args[i] != kind) continue;
            bool counts = matters.size() == 0 || std::find(matters.begin(), matters.end(), s.def.name) != matters.end();
            if (is_flag_reference(s.arg(i)) && counts) unknown = true;
            values.insert(s.arg(i));
        }
    });
    if (unknown) return std::nullopt;
    return values;
}

void check_unused_messages(const checked_game& g, reporter& r) {
    auto used = named_values(g, ARG_MESSAGE);
    // A single message number taken from a flag could show any message, so none can be called
    // unused.
    if (!used) return;
    for (const numbered_mark& text : g.marks.texts[USER_TEXTS]) {
        if (used->count(text.number)) continue;
        r.warning("R102", text.line, "ningún MES ni MESSAGE muestra el mensaje " + num(text.number) +
                                         ". Muéstralo donde haga falta o bórralo.");
    }
}

// The condacts that bring an object into play; GET @50 and the like handle objects already there.
const std::initializer_list<std::string_view> placing_condacts = {"CREATE", "PLACE", "SWAP", "COPYOO", "COPYFO"};

bool places(const condact_site& s) {
    return std::find(placing_condacts.begin(), placing_condacts.end(), s.def.name) != placing_condacts.end();
}

// The objects a placing condact may take from a flag: the numbers LET writes into that flag.
// What else reaches such a flag (the player's words, through WHATO and flag 51, as the
// library's own placements take them) can only name an object that has a noun.
struct flag_placements {
    bool any = false;
    std::set<int32_t> constants;
};

// Two walks are needed because the LET may stand after the condact that uses its flag. With LET 60
// 7 and CREATE @60, the first walk collects flag 60 and the second adds 7 to constants.
flag_placements placements_through_flags(const checked_game& g) {
    std::set<int32_t> flags;
    for_each_condact(g, [&](const condact_site& s) {
        for (int i = 0; i < 3; ++i)
            if (places(s) && s.def.args[i] == ARG_OBJECT && is_flag_reference(s.arg(i)))
                flags.insert(flag_of_reference(s.arg(i)));
    });
    flag_placements found{!flags.empty(), {}};
    for_each_condact(g, [&](const condact_site& s) {
        if (named(s, "LET") && !is_flag_reference(s.call.arg1) && flags.count(s.call.arg1) &&
            !is_flag_reference(s.call.arg2))
            found.constants.insert(s.call.arg2);
    });
    return found;
}

void check_unused_objects(const checked_game& g, reporter& r) {
    // Objects named directly by a condact of any sort, not only by those that place them. The set
    // hides the function named() within this method.
    std::set<int32_t> named;
    for_each_condact(g, [&](const condact_site& s) {
        for (int i = 0; i < 3; ++i)
            if (s.def.args[i] == ARG_OBJECT && !is_flag_reference(s.arg(i))) named.insert(s.arg(i));
    });
    flag_placements through_flags = placements_through_flags(g);
    for (const numbered_mark& o : g.marks.objects) {
        const object_record& object = g.db.object_table[o.number];
        // Only objects that start not created can be missing from play; one that starts elsewhere
        // is left alone even if no condact names it.
        if (object.location != LOCATION_NOT_CREATED || named.count(o.number)) continue;
        // Once some placement takes its object from a flag, an object with a noun could be the one
        // it places. One without a noun is spared only if LET writes its number into such a flag.
        if (through_flags.any && (object.noun != NO_WORD || through_flags.constants.count(o.number))) continue;
        r.warning("R103", o.line, "el objeto " + num(o.number) + " empieza sin crear (_) y ningún condacto lo "
                                      "nombra, así que nunca aparece en el juego. Créalo con CREATE o PLACE, "
                                      "ponlo en una localidad o bórralo.");
    }
}

void check_unused_processes(const checked_game& g, reporter& r) {
    auto called = named_values(g, ARG_PROCESS);
    if (!called) return;
    for (const numbered_mark& p : g.marks.processes) {
        // Processes 0 to 2 and the interrupt process count as used without any PROCESS that calls
        // them.
        if (p.number <= 2 || p.number == g.db.interrupt_process || called->count(p.number)) continue;
        r.warning("R104", p.line, "ningún PROCESS llama al proceso " + num(p.number) +
                                      ", así que nunca se ejecuta. Llámalo con PROCESS " + num(p.number) +
                                      " o bórralo.");
    }
}

// ---- Code that never runs ----

bool ends_entry(const condact_def& def) {
    return def.kind == CONDACT_ACTION &&
           (def.exit_kind == EXIT_DESCRIBE || def.exit_kind == EXIT_END_GAME || def.exit_kind == EXIT_END_TURN);
}

void check_after_end(const checked_game& g, reporter& r) {
    std::set<std::pair<int, int>> reported;
    std::map<std::pair<int, int>, std::string> ended_by;
    for_each_condact(g, [&](const condact_site& s) {
        auto key = std::make_pair(s.process, s.entry);
        auto ended = ended_by.find(key);
        if (ended != ended_by.end()) {
            // The insert limits the report to the first condact behind the end, whatever else
            // follows in the entry.
            if (reported.insert(key).second)
                r.warning("R106", s.line, s.def.name + " está detrás de " + ended->second +
                                              ", que acaba la entrada: nunca se ejecuta. Ponlo antes o bórralo.");
            return;
        }
        // Recorded after the lookup, so the condact that ends the entry is not reported as
        // standing behind itself. emplace keeps the first one if there are several.
        if (ends_entry(s.def)) ended_by.emplace(key, s.def.name);
    });
}

// DOALL ends the pass, but the table runs again from the entry after it for each object.
bool resumes_table(const condact_def& def) {
    return def.name == "DOALL";
}

// The comparisons on a word flag that the checker can decide for a phrase it knows.
const struct {
    const char* name;
    bool (*holds)(int32_t flag_value, int32_t value);
} word_tests[] = {
    {"EQ", [](int32_t f, int32_t v) { return f == v; }},
    {"NOTEQ", [](int32_t f, int32_t v) { return f != v; }},
    {"LT", [](int32_t f, int32_t v) { return f < v; }},
    {"GT", [](int32_t f, int32_t v) { return f > v; }},
    {"LE", [](int32_t f, int32_t v) { return f <= v; }},
    {"GE", [](int32_t f, int32_t v) { return f >= v; }},
};

// Whether a condition surely holds when the phrase is (verb, noun); only the response table tests
// the words, and ANY_WORD leaves a word unknown.
bool surely_holds(const condact_def& def, const condact_call& call, int32_t verb, int32_t noun) {
    if (is_flag_reference(call.arg2)) return false;
    int32_t known = call.arg1 == verb_flag ? verb : call.arg1 == noun_flag ? noun : ANY_WORD;
    if (known == ANY_WORD) return false;
    for (const auto& test : word_tests)
        if (def.name == test.name) return test.holds(known, call.arg2);
    return false;
}

// Whether a condact may change the flags of the words (33, 34): after it, the phrase that
// matched an entry no longer tells what they hold. A called process may change anything.
bool changes_words(const condact_def& def, const condact_call& call) {
    if (def.name == "PROCESS") return true;
    if (def.kind != CONDACT_ACTION) return false;
    for (int32_t value : {call.arg1, call.arg2, call.arg3}) {
        bool flag_value = value == verb_flag || value == noun_flag || is_flag_reference(value);
        if (flag_value && std::find(def.args.begin(), def.args.end(), ARG_FLAG) != def.args.end()) return true;
    }
    return false;
}

bool entry_changes_words(const adventure_database& db, const entry& e) {
    return std::any_of(e.condacts.begin(), e.condacts.end(),
                       [&](const condact_call& call) { return changes_words(db.condact_table[call.condact], call); });
}

// Whether the entry ends the table for every phrase (verb, noun) that reaches it; words_known:
// the word flags still hold that phrase when the entry starts.
bool always_ends(const adventure_database& db, const entry& e, bool words_known, int32_t verb, int32_t noun) {
    for (const condact_call& call : e.condacts) {
        const condact_def& def = db.condact_table[call.condact];
        if (def.kind == CONDACT_CONDITION && !(words_known && surely_holds(def, call, verb, noun)))
            return false;
        if (ends_entry(def)) return !resumes_table(def);
        if (changes_words(def, call)) words_known = false;
    }
    return false;
}

// ANY_WORD in the earlier entry takes every word, but in the later one it is matched only by
// another ANY_WORD: (20, _) covers (20, 5) but not (_, 5).
bool covers(const entry& earlier, const entry& later) {
    return (earlier.verb == ANY_WORD || earlier.verb == later.verb) &&
           (earlier.noun == ANY_WORD || earlier.noun == later.noun);
}

std::string pattern_of(const adventure_database& db, const entry& e) {
    auto word = [&](int32_t n, bool verb) {
        if (n == ANY_WORD) return std::string("_");
        std::string name = word_name(db, n, verb ? VERB : NOUN);
        // A noun can stand in the verb's place, as a direction typed alone does, so nouns are
        // tried before falling back to the number.
        if (name.empty()) name = word_name(db, n, NOUN);
        return name.empty() ? num(n) : name;
    };
    return word(e.verb, true) + " " + word(e.noun, false);
}

// The starter library's responses follow this line of /PRO 0; an author's answer above it that
// always ends the turn replaces the library's, as the library invites, and is no mistake.
constexpr std::string_view library_responses_marker = "; --- Respuestas de la librer\xED" "a ---";

// The marker is compared byte by byte in Windows-1252, so a source saved in UTF-8 does not match
// it. 0 means it was not found, which turns off the exception for replaced library answers.
int32_t line_of_library_responses(const std::string& source) {
    std::size_t at = source.find(library_responses_marker);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int32_t>(std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// For each entry, looks for the earliest one before it in the same process that takes every phrase
// it would take and always ends the table. The word flags are relied on only in process 0, the
// response table. Each later entry yields at most one finding, which names that earliest entry.
void check_shadowed_entries(const checked_game& g, reporter& r) {
    const int32_t library_line = line_of_library_responses(g.source);
    for (int p = 0; p < process_count; ++p) {
        const entry_list& entries = g.db.process_table[p];
        const auto& marks = g.marks.entries[p];
        bool response_table = p == 0;
        // Earlier entries that may end the table, by verb; most entries name one verb, so a later
        // entry meets only the few that could stop it.
        std::map<int32_t, std::vector<std::size_t>> enders;
        std::optional<std::size_t> last_word_change;  // the last entry before j that may change them
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const entry& later = entries[j];
            std::optional<std::size_t> shadow;
            // Only these two lists can cover the entry: those with its own verb and those with any
            // verb.
            for (int32_t verb : {later.verb, ANY_WORD}) {
                auto found = enders.find(verb);
                if (found == enders.end()) continue;
                for (std::size_t i : found->second) {
                    // A word change before entry i affects i and the later entry alike, so both
                    // still see one phrase. A change in i or after it breaks that link, and the
                    // conditions of i can no longer be decided from the later entry's words.
                    bool words_known = response_table && (!last_word_change || *last_word_change < i);
                    if (!covers(entries[i], later) || !always_ends(g.db, entries[i], words_known, later.verb, later.noun))
                        continue;
                    // The two lists are each in table order but are searched one after the other,
                    // so the lower index has to be kept explicitly.
                    if (!shadow || i < *shadow) shadow = i;
                }
                // An entry for any verb would otherwise search the same list twice.
                if (later.verb == ANY_WORD) break;
            }
            if (shadow) {
                const entry& earlier = entries[*shadow];
                int32_t line = j < marks.size() ? marks[j].line : 0;
                int32_t earlier_line = *shadow < marks.size() ? marks[*shadow].line : 0;
                // Needs the earlier entry above the marker, the later one below it and a definite
                // verb in the earlier one. An answer to any verb above the marker would cut off
                // the library's responses at large, so that is still reported.
                bool replaces_library = response_table && library_line > 0 && earlier_line < library_line &&
                                        line > library_line && earlier.verb != ANY_WORD;
                // General means wider than the entry it hides: (20, _) over (20, 5) gives R108 in
                // the response table, while (20, 5) over (20, 5) gives R107.
                bool general = earlier.verb == ANY_WORD || (earlier.noun == ANY_WORD && later.noun != ANY_WORD);
                if (replaces_library) {
                    // the author's answer on purpose
                } else if (response_table && general)
                    r.warning("R108", line, "la respuesta " + pattern_of(g.db, later) + " nunca se ejecuta: está "
                                            "detrás de la respuesta general " + pattern_of(g.db, earlier) +
                                            " de la línea " + num(earlier_line) + ", que termina el turno antes. "
                                            "Las respuestas generales de /PRO 0 (las de la librería están al "
                                            "final) atienden toda orden que llega hasta ellas: pon la tuya antes "
                                            "de la línea " +
                                            num(earlier_line) + ".");
                else
                    r.warning("R107", line, "la respuesta " + pattern_of(g.db, later) + " nunca se ejecuta: la de "
                                            "la línea " + num(earlier_line) + " (" + pattern_of(g.db, earlier) +
                                            ") atiende la misma orden y siempre termina antes. Pon esta "
                                            "antes de aquella o añade una condición a aquella.");
            }
            // Added after the search, so an entry is never compared with itself. Entries without
            // condacts cannot end anything and are left out.
            if (!later.condacts.empty()) enders[later.verb].push_back(j);
            // Also after the search: for the next entry, last_word_change must refer to entries
            // before it.
            if (entry_changes_words(g.db, later)) last_word_change = j;
        }
    }
}

}  // namespace

std::vector<finding> run_checks(const checked_game& game) {
    std::vector<finding> found;
    reporter r{found};
    // Needs the complete walk before check_flags and check_reachable, since a flag may be set
    // after the place that reads it.
    flag_use use = flag_uses(game);
    check_word_numbers(game, r);
    check_word_arguments(game, r);
    check_exits(game, r);
    check_objects(game, r);
    check_condact_targets(game, r);
    check_bytes(game, r);
    check_encoding(game, r);
    check_flags(use, r);
    check_reachable(game, use, r);
    check_unused_messages(game, r);
    check_unused_objects(game, r);
    check_unused_processes(game, r);
    check_after_end(game, r);
    check_shadowed_entries(game, r);
    return found;
}
