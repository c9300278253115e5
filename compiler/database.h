// The adventure database: the compiler's whole model of one adventure. The section parsers
// fill it while reading the source; the back end reads it afterwards. One per compiler run,
// passed explicitly so that tests can compile many sources in one process.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brx/condacts.h"

enum word_type : int32_t {
    VERB = 0,
    NOUN = 1,
    ADJECTIVE = 2,
    ADVERB = 3,
    PRONOUN = 4,
    CONJUNCTION = 5,
    PREPOSITION = 6,
};
constexpr int word_type_count = 7;

// Special values of the language and the listing.
constexpr int32_t LOCATION_NOT_CREATED = 252;
constexpr int32_t LOCATION_WORN = 253;
constexpr int32_t LOCATION_CARRIED = 254;
constexpr int32_t LOCATION_HERE = 255;
constexpr int32_t NO_WORD = 255;         // absent noun or adjective of an object or word argument
constexpr int32_t ANY_WORD = -1;         // "_" as an entry's verb or noun
constexpr int32_t NO_EXIT = -1;
constexpr int32_t FLAG_REFERENCE_BIT = INT32_MIN;  // bit 31: the argument names a flag

constexpr int word_text_length = 10;
constexpr int location_count = 256;
constexpr int direction_slots = 16;
constexpr int object_count = 256;
constexpr int process_count = 256;
constexpr int max_condacts_per_entry = 128;
constexpr int builtin_condact_count = 123;
constexpr int max_condact_rows = 380;
constexpr int max_plugin_condacts = 256;
constexpr int max_config_variables = 200;
// The listing numbers words and entries with four digits and gives 9999 to its end labels.
constexpr int max_vocabulary_words = 9998;
constexpr int max_entries_per_process = 9998;

struct word_entry {
    std::string text;  // upper case, at most 10 characters
    int32_t type = VERB;
    uint8_t number = 0;
};

// Looks texts up by a string_view, so that a token is never copied to be found. FNV-1a, inline:
// the names hashed are a few characters long.
struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        uint64_t hash = 0xcbf29ce484222325;
        for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3;
        return static_cast<std::size_t>(hash);
    }
};

// Kept sorted by text, compared byte by byte as unsigned values (std::string does exactly that).
struct vocabulary_list {
    std::map<std::string, word_entry> entries;
    // The same words by hash: the source names a word at nearly every token.
    std::unordered_map<std::string, word_entry, text_hash, std::equal_to<>> by_text;
    // First text in sorted order for each (type, number): word_for without a scan.
    std::array<std::array<std::optional<std::string>, 256>, word_type_count> first_text;
};

struct text_pair {
    int32_t number = 0;
    std::string text;
};
using text_table = std::vector<text_pair>;

struct connection_slot {
    int32_t word_number = 0;
    int32_t destination = NO_EXIT;
};
using connection_row = std::array<connection_slot, direction_slots>;

struct object_record {
    int32_t location = 0;
    int32_t weight = 0;
    int32_t attributes_1 = 0;
    int32_t attributes_2 = 0;
    int32_t noun = 0;
    int32_t adjective = 0;
};

struct condact_call {
    int32_t condact = 0;  // row in the condact table
    int32_t arg1 = -1;
    int32_t arg2 = -1;
    int32_t arg3 = -1;
};

struct entry {
    int32_t verb = ANY_WORD;
    int32_t noun = ANY_WORD;
    std::vector<condact_call> condacts;
};
// A deque: the entries of a process grow without ever being copied to a larger block, and
// leave no such blocks behind.
using entry_list = std::deque<entry>;

// kind and exit_kind hold a condact_kind and a condact_exit; a plug-in row stores the numbers its
// header gives.
struct condact_def {
    std::string name;  // upper case
    int32_t kind = CONDACT_CONDITION;
    std::array<arg_kind, 3> args{ARG_NONE, ARG_NONE, ARG_NONE};
    int32_t exit_kind = EXIT_NONE;
};

struct config_variable {
    std::string name;
    std::optional<std::string> value;  // absent for a setting line without "="
};

struct adventure_database {
    int32_t last_process = 2;
    int32_t interrupt_process = -1;
    int32_t last_system_message = -1;
    int32_t last_user_message = -1;
    int32_t last_object = -1;
    int32_t last_location = -1;
    int32_t last_connection = -1;

    vocabulary_list vocabulary;
    text_table system_messages;
    text_table user_messages;
    text_table object_texts;
    text_table location_texts;
    text_table write_texts;

    std::array<connection_row, location_count> connection_table{};
    std::array<object_record, object_count> object_table{};
    std::array<entry_list, process_count> process_table;

    std::vector<condact_def> condact_table;  // row 0 is the reserved "sinCondacto"
    std::unordered_map<std::string, int32_t, text_hash, std::equal_to<>> condact_index;  // name -> first row

    std::vector<config_variable> config_variables;
};

// The 67 valid configuration names, in their fixed order.
const std::vector<std::string>& config_variable_names();

// Vocabulary. add_word returns false when the text is present already (the caller reports V010).
bool add_word(adventure_database& db, const std::string& text, int32_t type, int32_t number);
const word_entry* find_word(const adventure_database& db, std::string_view text);
std::string_view word_for(const adventure_database& db, int32_t number, int32_t type);
void clear_vocabulary(adventure_database& db);

// Text tables.
void text_table_add(text_table& table, int32_t number, std::string text);

// Connections.
void clear_connections(adventure_database& db);
void set_connection(adventure_database& db, int location, int32_t word_number, int32_t destination);
int32_t connection(const adventure_database& db, int location, int slot);

// Objects.
void set_object(adventure_database& db, int number, const object_record& record);

// Processes.
void clear_process(adventure_database& db, int process);
void add_entry(adventure_database& db, int process, const entry& e);
void add_condact(adventure_database& db, int process, const condact_call& call);

// Condacts. add_condact_def returns the new row number.
int32_t add_condact_def(adventure_database& db, const condact_def& def);
// Row number of the first row named name, 0 when it is no condact.
int32_t find_condact(const adventure_database& db, std::string_view name);
int32_t last_condact_row(const adventure_database& db);

// Configuration.
void set_config(adventure_database& db, const std::string& name, std::optional<std::string> value);
std::optional<std::string> config_value(const adventure_database& db, const std::string& name,
                                        std::optional<std::string> fallback);
bool config_is_set(const adventure_database& db, const std::string& name);
bool is_config_name(const std::string& name);
bool config_names_valid(const adventure_database& db);
