/*
 * Builds one random game source and the player commands that go with it, all from a single seed.
 * generate_game() hands the seed to a generator, whose run() first fixes the counts in a plan,
 * then appends the sections to one output string and last draws the commands. Later sections refer
 * to things by the plan's counts and word list, so the counts must be chosen before anything is
 * written and the vocabulary before a word is picked. All draws come from one random stream, so
 * adding, removing or moving a draw changes what later draws give for the same seed.
 */
#include "source_generator.h"

#include <algorithm>
#include <array>

namespace {

// splitmix64: the standard distributions differ between libraries, a seed must not.
class random_source {
public:
    explicit random_source(uint64_t seed) : state_(seed) {}
    // The state only moves on by a fixed step, wrapping at 64 bits, and the mixing works on a
    // copy. The result depends on nothing but the seed and how many calls came before.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. Zero or a negative n gives 0 without taking a number from the stream.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Both ends are included: between(1, 12) is 1 + below(12), so 1 to 12. If high is under low
    // the result is low.
    int between(int low, int high) { return low + below(high - low + 1); }
    // below(100) gives 0 to 99, so chance(0) is never true and chance(100) always is.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty: below(0) is 0, and items[0] would then be read past the end.
    template <class T>
    const T& pick(const std::vector<T>& items) { return items[below(static_cast<int>(items.size()))]; }

private:
    uint64_t state_;
};

// word_kinds must stay last, since it serves as the number of kinds and sizes kind_keyword and
// plan::of_kind.
enum word_kind { VERB, NOUN, ADJECTIVE, ADVERB, PRONOUN, CONJUNCTION, PREPOSITION, word_kinds };
// Indexed by word_kind, so the order here must follow the enum.
const char* const kind_keyword[word_kinds] = {"VERB",    "NOUN",        "ADJECTIVE",  "ADVERB",
                                              "PRONOUN", "CONJUNCTION", "PREPOSITION"};

struct word {
    std::string text;
    int number;
    word_kind kind;
};

// Changes only A to Z, whatever the locale. Bytes above 127, such as \xD1, stay as they are.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A quoted text ends at the next quote: none inside.
std::string quoted(std::string text) {
    // text_words has an entry with quotes of its own, "comillas", which keeps its letters and
    // loses those quotes here.
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return "\"" + text + "\"";
}

// Flags a generated game may write: not the ones the runtime keeps (1, 32-63).
bool writable_flag(int flag) { return flag == 0 || (flag >= 2 && flag <= 31) || flag >= 64; }

// What a condact does beyond its arguments, so that no game waits for a key, a file or a time,
// or describes the location from a process that every description runs again.
enum condact_effect { quiet = 0, prints = 1, describes = 2, calls = 4 };

// One row of the condact table. allowed() reads the arguments and the effect to decide whether a
// process may use the condact; condact() then writes the name and one argument per letter.
struct condact_shape {
    const char* name;
    const char* arguments;  // one letter per argument, see argument()
    // Tested bit by bit in allowed(), so a row may combine several condact_effect values with |.
    int effect;
};

// Arguments: f flag read, w flag written, v value, k small value, b 0 or 1, x attribute, y exit
// slot, p percent, o object, m user message, s system message, r process, l location, L location
// or its special words, a adjective, d adverb, e preposition, n noun, t quoted text.
const condact_shape condacts[] = {
    {"AT", "l", quiet},        {"NOTAT", "l", quiet},       {"ATGT", "l", quiet},
    {"ATLT", "l", quiet},      {"PRESENT", "o", quiet},     {"ABSENT", "o", quiet},
    {"WORN", "o", quiet},      {"NOTWORN", "o", quiet},     {"CARRIED", "o", quiet},
    {"NOTCARR", "o", quiet},   {"CHANCE", "p", quiet},      {"ZERO", "f", quiet},
    {"NOTZERO", "f", quiet},   {"EQ", "fv", quiet},         {"GT", "fv", quiet},
    {"LT", "fv", quiet},       {"ADJECT1", "a", quiet},     {"ADVERB", "d", quiet},
    {"TIMEOUT", "", quiet},    {"ISAT", "oL", quiet},       {"PREP", "e", quiet},
    {"NOUN2", "n", quiet},     {"ADJECT2", "a", quiet},     {"SAME", "ff", quiet},
    {"NOTEQ", "fv", quiet},    {"NOTSAME", "ff", quiet},    {"ISNOTAT", "oL", quiet},
    {"INVEN", "", prints},     {"DESC", "", describes},     {"DONE", "", quiet},
    {"OK", "", prints},        {"TURNS", "", prints},       {"SCORE", "", prints},
    {"CLS", "", prints},       {"DROPALL", "", quiet},      {"AUTOG", "", prints},
    {"AUTOD", "", prints},     {"AUTOW", "", prints},       {"AUTOR", "", prints},
    {"GOTO", "l", quiet},      {"MESSAGE", "m", prints},    {"REMOVE", "o", prints},
    {"GET", "o", prints},      {"DROP", "o", prints},       {"WEAR", "o", prints},
    {"DESTROY", "o", quiet},   {"CREATE", "o", quiet},      {"SWAP", "oo", quiet},
    {"PLACE", "oL", quiet},    {"SET", "w", quiet},         {"CLEAR", "w", quiet},
    {"PLUS", "wv", quiet},     {"MINUS", "wv", quiet},      {"LET", "wv", quiet},
    {"NEWLINE", "", prints},   {"PRINT", "f", prints},      {"SYSMESS", "s", prints},
    {"COPYOF", "ow", quiet},   {"COPYOO", "oo", quiet},     {"COPYFO", "fo", quiet},
    {"COPYFF", "fw", quiet},   {"LISTOBJ", "", prints},     {"RAMSAVE", "", quiet},
    {"RAMLOAD", "f", quiet},   {"BELL", "", quiet},         {"ADD", "fw", quiet},
    {"SUB", "fw", quiet},      {"PARSE", "", quiet},        {"LISTAT", "L", prints},
    {"LISTNPC", "L", prints},  {"PROCESS", "r", calls},     {"MES", "m", prints},
    {"MODE", "k", quiet},      {"DOALL", "L", describes},   {"WEIGH", "ow", quiet},
    {"PUTIN", "ol", prints},   {"TAKEOUT", "ol", prints},   {"NEWTEXT", "", quiet},
    {"ABILITY", "kv", quiet},  {"WEIGHT", "w", quiet},      {"RANDOM", "w", quiet},
    {"WHATO", "", quiet},      {"RESET", "l", describes},   {"PUTO", "L", quiet},
    {"NOTDONE", "", quiet},    {"AUTOP", "l", prints},      {"AUTOT", "l", prints},
    {"MOVE", "w", quiet},      {"EXTERN", "k", quiet},      {"PAPER", "k", quiet},
    {"INK", "k", quiet},       {"BORDER", "k", quiet},      {"CHARSET", "k", quiet},
    {"LINE", "k", quiet},      {"PICTURE", "k", quiet},     {"GRAPHIC", "b", quiet},
    {"INPUT", "k", quiet},     {"SAVEAT", "", quiet},       {"BACKAT", "", quiet},
    {"PRINTAT", "kk", prints}, {"PROTECT", "", quiet},      {"BEEP", "vvv", quiet},
    {"SOUND", "k", quiet},     {"OZERO", "ox", quiet},      {"ONOTZERO", "ox", quiet},
    {"OSET", "ox", quiet},     {"OCLEAR", "ox", quiet},     {"ISLIGHT", "", quiet},
    {"ISNOTLIGHT", "", quiet}, {"DEBUG", "b", prints},      {"WRITE", "t", prints},
    {"VERSION", "", prints},   {"WRITELN", "t", prints},    {"SETEXIT", "yl", quiet},
    {"LE", "fv", quiet},       {"GE", "fv", quiet},         {"UNDO", "", describes},
};

// The literals are Windows-1252 bytes. Some are split in two because a hex escape takes in all the
// hex digits after it: "\xF1" "and" written as one literal would read the "a" as part of the
// escape.
const std::vector<std::string> text_words = {
    "la", "sala", "es", "amplia", "y", "oscura", "\xF1" "and\xFA", "coraz\xF3n", "\xE1rbol",
    "puerta", "de", "roble", "\xBF" "qu\xE9?", "\xA1" "ay!", "luz", "_", "\x80", "\x93" "dijo\x94",
    "100%", "a\\nb", "\"comillas\"", "fin.", "@38", "$x", "norte", "\xC7", "ping\xFCino"};

struct plan {
    // There is at least one location, so below(locations) always names a real one. An interrupt of
    // -1 matches no process number and means the game has none.
    int locations = 1, objects = 0, user_messages = 0, processes = 0, interrupt = -1;
    std::vector<word> words;
    // Positions are kept rather than pointers because words grows while the vocabulary is being
    // made.
    std::array<std::vector<int>, word_kinds> of_kind;  // indices into words
    const char* line_end = "\n";
};

// Meant for a single run(): the word lists and the interrupt number are not reset, so a second run
// would add to what the first one left.
class generator {
public:
    explicit generator(uint64_t seed) : rng_(seed) {}
    generated_game run();

private:
    void choose_counts();
    void add_words(word_kind kind, int count, int low, int high, char prefix);
    std::string word_name(char prefix, size_t index);
    // The text may hold line ends of its own, as split vocabulary entries and connections do.
    // Those must use p_.line_end too, so that a game keeps to one style.
    void line(const std::string& text) { out_ += text + p_.line_end; }
    std::string some_word(word_kind kind, bool allow_none);
    std::string text_line();
    void text_body();
    void control_section();
    void vocabulary_section();
    void text_sections();
    void numbered_texts(const std::vector<int>& numbers);
    void connection_section();
    void object_section();
    void process_sections();
    void entry(int process);
    std::string entry_verb();
    std::string condact(int process);
    bool allowed(const condact_shape& shape, int process) const;
    std::string argument(char kind, int process);
    std::string flag_argument(bool written);
    std::string location_plus();
    std::string command();

    random_source rng_;
    plan p_;
    std::string out_;
};

void generator::choose_counts() {
    // Chosen before anything is written, since line() adds it to every line.
    p_.line_end = rng_.chance(50) ? "\r\n" : "\n";
    p_.locations = rng_.between(1, 12);
    p_.objects = rng_.chance(10) ? 0 : rng_.between(1, 10);
    p_.user_messages = rng_.chance(10) ? 0 : rng_.between(1, 8);
    p_.processes = rng_.chance(5) ? 0 : rng_.between(1, 8);
    // The interrupt is number 3 or higher, which needs at least four processes. With exactly four
    // it can only be 3; with six it is 3, 4 or 5.
    if (p_.processes >= 4 && rng_.chance(30)) p_.interrupt = rng_.between(3, p_.processes - 1);
}

// Unique within the first ten characters (the part the compiler keeps): a kind letter and three
// letters of the index, then random letters, sometimes Windows-1252 ones, in either case.
std::string generator::word_name(char prefix, size_t index) {
    // Index 30 with prefix V gives "VABE": 30 / 676 is 0 (A), 30 / 26 is 1 (B) and 30 % 26 is 4
    // (E). The three letters repeat only after 17576 words.
    std::string name(1, prefix);
    for (int digit = 2; digit >= 0; --digit) {
        size_t place = digit == 2 ? 676 : digit == 1 ? 26 : 1;
        name += static_cast<char>('A' + index / place % 26);
    }
    static const std::string filler = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ\xF1\xD1\xE1\xE9\xED\xF3\xFA\xE7";
    // Adds 0 to 8 characters, so a name has 4 to 12 and some run past the ten that count. The part
    // that makes it unique is in the first four.
    for (int extra = rng_.below(9); extra > 0; --extra) name += filler[rng_.below(static_cast<int>(filler.size()))];
    return name;
}

void generator::add_words(word_kind kind, int count, int low, int high, char prefix) {
    for (int i = 0; i < count; ++i) {
        // Directions are numbered in sequence: a count of 3 gives 0, 1 and 2. Up to 14 of them fit
        // in 0 to 13 without a repeat.
        int number = low + (high > low ? i % (high - low + 1) : 0);
        // Everything but the directions gets a random number in its range instead, so two words of
        // a kind may share one.
        if (kind != NOUN || low >= 14) number = rng_.between(low, high);
        // The size before the push is the index the new word will have, so this must come before
        // the next line.
        p_.of_kind[kind].push_back(static_cast<int>(p_.words.size()));
        p_.words.push_back({word_name(prefix, p_.words.size()), number, kind});
    }
}

std::string generator::some_word(word_kind kind, bool allow_none) {
    const std::vector<int>& list = p_.of_kind[kind];
    // An empty list gives "_" even when allow_none is false, and it is tested first because pick()
    // needs at least one item.
    if (list.empty() || (allow_none && rng_.chance(25))) return "_";
    return p_.words[rng_.pick(list)].text;
}

std::string generator::text_line() {
    std::string text = rng_.chance(15) ? std::string(rng_.between(1, 3), ' ') : "";
    // The blank goes between words only, so the line has none added at its end. At least one word
    // is drawn, so the result is never empty.
    for (int n = rng_.between(1, 9); n > 0; --n) text += rng_.pick(text_words) + (n > 1 ? " " : "");
    return text;
}

// Every layout the reader joins: several lines, empty lines, lines with a blank before "/" and,
// after the first line, lines that start with ";". Nothing at all gives the empty text.
void generator::text_body() {
    int lines = rng_.chance(10) ? 0 : rng_.between(1, 4);
    for (int i = 0; i < lines; ++i) {
        // An empty line is only written ahead of a later text line, so a body neither starts nor
        // ends with one.
        if (i > 0 && rng_.chance(20)) line("");
        if (i > 0 && rng_.chance(10)) line(";" + text_line());
        else if (rng_.chance(10)) line(" /" + text_line());
        else line(text_line());
    }
}

void generator::control_section() {
    if (rng_.chance(40)) return;
    line(rng_.chance(30) ? "/CTL _" : "/CTL");
    static const std::vector<std::string> settings = {
        "MUSICSTOP=OFF", "musicstop=ON ; con comentario", "WINDOWWIDTH=80", "WINDOWHEIGHT=30",
        "PROPORTIONALFACE=DejaVu Sans", "PROPORTIONALSIZE=12", "TYPEWRITERSIZE=11", "BOLD_3=ON",
        "ITALIC_0=ON", "TYPEWRITER_2=ON", "FOREGROUND_0=c0ffee", "BACKGROUND_0=102030",
        "FOREGROUND_10=000000", "GRAPHIC_PERCENT=30", "GRAPHIC_POSITION=LEFT", "graphic_position=abajo",
        "WINDOWBORDERS=ON", "WINDOWFRAME=OFF"};
    // Settings are drawn with repeats, so one may appear twice or with two different values. The
    // "$" starts the line.
    for (int n = rng_.between(0, 6); n > 0; --n) line("$" + rng_.pick(settings));
}

void generator::vocabulary_section() {
    // There is at least one direction, which connection_section() relies on to have a word to
    // pick.
    add_words(NOUN, rng_.between(1, 14), 0, 13, 'D');  // directions
    // There are at least three verbs, so the list in entry_verb() is never empty.
    add_words(VERB, rng_.between(3, 15), 14, 255, 'V');
    add_words(NOUN, rng_.between(2, 15), 14, 254, 'N');
    add_words(ADJECTIVE, rng_.between(0, 6), 1, 254, 'A');
    add_words(ADVERB, rng_.between(0, 3), 1, 254, 'R');
    add_words(PRONOUN, rng_.between(0, 3), 1, 254, 'P');
    add_words(CONJUNCTION, rng_.between(0, 2), 1, 254, 'C');
    add_words(PREPOSITION, rng_.between(0, 4), 1, 254, 'E');
    // The word is "7" and three digits, 7100 to 7999. Its number starts at 20, which keeps it out
    // of the nouns that entry_verb() accepts in the verb column.
    if (rng_.chance(30)) {  // a noun written with digits
        p_.of_kind[NOUN].push_back(static_cast<int>(p_.words.size()));
        p_.words.push_back({"7" + std::to_string(100 + rng_.below(900)), rng_.between(20, 254), NOUN});
    }
    line(rng_.chance(50) ? "/VOC" : "/voc");
    for (const word& w : p_.words) {
        // Conjunctions are written with either of two keywords, half of the time each.
        std::string keyword = w.kind == CONJUNCTION && rng_.chance(50) ? "CONJUGATION" : kind_keyword[w.kind];
        // One entry in five is split: the word on one line, its number and keyword on the next
        // behind two blanks.
        if (rng_.chance(20)) line(w.text + p_.line_end + "  " + std::to_string(w.number) + " " + keyword);
        else line(w.text + " " + std::to_string(w.number) + " " + keyword);
    }
}

void generator::numbered_texts(const std::vector<int>& numbers) {
    for (int n : numbers) {
        line("/" + std::to_string(n) + (rng_.chance(10) ? " texto ignorado" : ""));
        text_body();
    }
}

void generator::text_sections() {
    line("/STX");
    // At least 0 to 61 are written, which covers the range that argument() draws for a system
    // message, below(62). Lowering 61 here means lowering that too.
    int last = rng_.between(61, 70);
    for (int n = 0; n <= last; ++n) {
        line("/" + std::to_string(n));
        if (n == 33) line(">");  // the prompt that brxtest waits for
        else text_body();
    }
    line("/MTX");
    std::vector<int> numbers;
    for (int n = 0; n < p_.user_messages; ++n) numbers.push_back(n);
    // Shuffles from the end: each place swaps with itself or an earlier one. With three messages,
    // place 2 swaps with one of 0 to 2, then place 1 with 0 or 1. User messages thus come out of
    // order, while objects and locations stay ascending.
    for (size_t i = numbers.size(); i > 1; --i) std::swap(numbers[i - 1], numbers[rng_.below(static_cast<int>(i))]);
    // Now and then one number comes again at the end, so that message has two texts.
    if (!numbers.empty() && rng_.chance(30)) numbers.push_back(rng_.pick(numbers));
    numbered_texts(numbers);
    std::vector<int> objects, locations;
    for (int n = 0; n < p_.objects; ++n) objects.push_back(n);
    for (int n = 0; n < p_.locations; ++n) locations.push_back(n);
    line("/OTX");
    numbered_texts(objects);
    line("/LTX");
    numbered_texts(locations);
}

void generator::connection_section() {
    line("/CON");
    // Headers run from 0 without gaps but may stop early, so the last locations, or all of them,
    // can lack one.
    int headers = rng_.chance(10) ? 0 : rng_.between(1, p_.locations);
    // A copy, because the filter below removes words and of_kind must keep them for later
    // sections.
    std::vector<int> directions = p_.of_kind[NOUN];
    directions.erase(std::remove_if(directions.begin(), directions.end(),
                                    [&](int w) { return p_.words[w].number > 13; }),
                     directions.end());
    // Verbs start at 14, so this lets those numbered 14 and 15 serve as exits as well.
    for (int w : p_.of_kind[VERB])
        if (p_.words[w].number < 16) directions.push_back(w);
    for (int n = 0; n < headers; ++n) {
        std::string text = "/" + std::to_string(n);
        for (int exits = rng_.between(0, 4); exits > 0; --exits)
            text += (rng_.chance(20) ? std::string(p_.line_end) + " " : std::string(" ")) +
                    p_.words[rng_.pick(directions)].text + " " + std::to_string(rng_.below(p_.locations));
        line(text);
    }
}

void generator::object_section() {
    line("/OBJ");
    // Like the connections, headers start at 0 and may stop before the last object. Without
    // objects only the section name is written.
    int headers = p_.objects == 0 || rng_.chance(10) ? 0 : rng_.between(1, p_.objects);
    static const std::vector<std::string> special = {"WORN", "CARRIED", "_"};
    for (int n = 0; n < headers; ++n) {
        std::string where = rng_.chance(30) ? rng_.pick(special) : std::to_string(rng_.below(p_.locations));
        std::string text = "/" + std::to_string(n) + " " + where + " " + std::to_string(rng_.below(6)) + " " +
                           some_word(NOUN, true) + " " + some_word(ADJECTIVE, true);
        // Adds none, one or two groups of 32 binary digits, with ones more frequent among the
        // first four of each.
        for (int words = rng_.below(3); words > 0; --words) {
            text += " ";
            for (int bit = 0; bit < 32; ++bit) text += rng_.chance(bit < 4 ? 30 : 10) ? '1' : '0';
        }
        line(text);
    }
}

// Processes 1 and 2 run at every description and turn, the interrupt every second: they neither
// describe nor call, and the interrupt prints nothing. Processes only call higher ones.
bool generator::allowed(const condact_shape& shape, int process) const {
    // With no objects or messages below(0) would still give 0 and name one that does not exist, so
    // condacts that need them are refused.
    for (const char* a = shape.arguments; *a; ++a) {
        if (*a == 'o' && p_.objects == 0) return false;
        if (*a == 'm' && p_.user_messages == 0) return false;
    }
    // For example, DESC may appear in process 0 but not in 1 or 2, while MESSAGE is barred from
    // the interrupt alone.
    bool every_turn = process == 1 || process == 2 || process == p_.interrupt;
    if (every_turn && (shape.effect & (describes | calls))) return false;
    return process != p_.interrupt || !(shape.effect & prints);
}

std::string generator::flag_argument(bool written) {
    // Draws again until the flag may be written. 1 and 32 to 63 are refused, 33 of the 256 values,
    // so few tries are needed.
    int flag = rng_.below(256);
    while (written && !writable_flag(flag)) flag = rng_.below(256);
    return std::to_string(flag);
}

std::string generator::location_plus() {
    static const std::vector<std::string> special = {"_", "WORN", "CARRIED", "HERE", "252", "253", "254", "255"};
    // A game has at most 12 locations, so the special numbers 252 to 255 never coincide with a
    // real one.
    return rng_.chance(40) ? rng_.pick(special) : std::to_string(rng_.below(p_.locations));
}

std::string generator::argument(char kind, int process) {
    // A flag's value for an argument: checked only when the game runs. Never for a process.
    if (kind != 'r' && kind != 'w' && kind != 't' && rng_.chance(5))
        return "@" + std::to_string(rng_.chance(50) ? rng_.between(11, 28) : rng_.between(64, 255));
    // The letters must match those used in the condacts table. One without a case of its own ends
    // in the default and becomes quoted text, which is meant for t.
    switch (kind) {
        case 'f': return flag_argument(false);
        case 'w': return flag_argument(true);
        // Mostly 0 to 299, so some values exceed 255; one in ten can go up to 2^30 - 1.
        case 'v': return std::to_string(rng_.chance(10) ? rng_.below(1 << 30) : rng_.below(300));
        case 'k': return std::to_string(rng_.below(11));
        case 'b': return std::to_string(rng_.below(2));
        case 'x': return std::to_string(rng_.below(64));
        case 'y': return std::to_string(rng_.below(16));
        case 'p': return std::to_string(rng_.between(1, 99));
        // Relies on allowed() having refused this condact when there are no objects; the same
        // holds for messages below.
        case 'o': return std::to_string(rng_.below(p_.objects));
        case 'm': return std::to_string(rng_.below(p_.user_messages));
        case 's': return std::to_string(rng_.below(62));
        // From process 0 the range is 3 to 6, from process 5 it is 6 to 9. The number is always
        // above the caller's, so calls cannot form a loop.
        case 'r': return std::to_string(rng_.between(std::max(process + 1, 3), std::max(process + 1, 3) + 3));
        case 'l': return std::to_string(rng_.below(p_.locations));
        case 'L': return location_plus();
        case 'a': return some_word(ADJECTIVE, true);
        case 'd': return some_word(ADVERB, true);
        case 'e': return some_word(PREPOSITION, true);
        case 'n': return some_word(NOUN, true);
        default: return quoted(rng_.chance(10) ? std::string() : text_line());
    }
}

std::string generator::condact(int process) {
    const condact_shape* shape;
    // Draws from the whole table until one is allowed. It ends because quiet condacts without
    // arguments, such as DONE, are allowed in every process.
    do shape = &condacts[rng_.below(static_cast<int>(std::size(condacts)))];
    while (!allowed(*shape, process));
    std::string name = shape->name;
    // Done before the arguments are added, so only the name changes case.
    if (rng_.chance(10)) name = lower_ascii(name);
    for (const char* a = shape->arguments; *a; ++a) name += " " + argument(*a, process);
    return name;
}

std::string generator::entry_verb() {
    std::vector<int> verbs = p_.of_kind[VERB];
    // Nouns numbered under 20, directions among them, may also stand in the verb column.
    for (int w : p_.of_kind[NOUN])
        if (p_.words[w].number < 20 && p_.words[w].text[0] != '7') verbs.push_back(w);
    return rng_.chance(30) ? "_" : p_.words[rng_.pick(verbs)].text;
}

// The verb and noun in the first column; condacts indented, some on one line, some commented.
void generator::entry(int process) {
    std::string text = entry_verb() + " " + some_word(NOUN, true);
    int count = rng_.between(1, 14);
    for (int i = 0; i < count; ++i) {
        // The first condact joins the line of the verb and noun one time in five; later ones join
        // the previous condact one time in four.
        bool same_line = (i == 0 && rng_.chance(20)) || (i > 0 && rng_.chance(25));
        if (!same_line) {
            // text holds the line being built and is written only when a new one starts. The note
            // is added here, so the last line of an entry never carries one.
            line(text + (rng_.chance(5) ? " ; nota" : ""));
            // At least one blank or a tab, which keeps the condact out of the first column, where
            // an entry's verb goes.
            text = rng_.chance(20) ? "\t" : std::string(rng_.between(1, 4), ' ');
        } else {
            text += " ";
        }
        text += condact(process);
    }
    // The loop leaves the last line unwritten.
    line(text);
}

void generator::process_sections() {
    for (int n = 0; n < p_.processes; ++n) {
        line(n == p_.interrupt ? "/PRO INTERRUPT " + std::to_string(n) : "/PRO " + std::to_string(n));
        // A process may have no entries at all, just its header.
        for (int entries = rng_.between(0, 10); entries > 0; --entries) entry(n);
    }
}

// Words of the vocabulary in any case, unknown words, punctuation and now and then a quoted
// order, as a player types them.
std::string generator::command() {
    static const std::vector<std::string> extra = {"xyzzy", ",", ".", "y", "\"coge todo\"", "\xF1" "o\xF1o", ""};
    std::string text;
    for (int n = rng_.between(1, 5); n > 0; --n) {
        // One of the extras is the empty string, so a command may hold two blanks in a row or be
        // empty altogether.
        std::string w = rng_.chance(20) ? rng_.pick(extra) : rng_.pick(p_.words).text;
        if (rng_.chance(50)) w = lower_ascii(w);
        text += w + (n > 1 ? " " : "");
    }
    return text;
}

generated_game generator::run() {
    choose_counts();
    // Assigns rather than appends, so the output starts afresh with a comment line.
    out_ = "; juego generado" + std::string(p_.line_end);
    control_section();
    vocabulary_section();
    text_sections();
    connection_section();
    object_section();
    process_sections();
    generated_game game{out_, {}};
    // The commands are drawn once the source is finished, so a change to command() leaves the
    // source of a given seed as it was.
    for (int n = rng_.between(4, 10); n > 0; --n) game.commands.push_back(command());
    return game;
}

}  // namespace

// Each call makes its own generator, so one call's draws do not affect the next.
generated_game generate_game(uint64_t seed) { return generator(seed).run(); }
