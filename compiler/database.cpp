/*
 * Holds the operations on the model of one adventure: words, connections, objects, processes,
 * condacts and settings. State lives in the database passed in, except for the list of valid
 * setting names, which is built once. Words and condacts are kept beside lookup indexes that must
 * change with them, so they have to be added through add_word and add_condact_def. Location,
 * object and process numbers go through at(), which throws std::out_of_range for a number outside
 * the table.
 */
#include "database.h"

#include <algorithm>

#include "brx/text.h"

namespace {

std::vector<std::string> make_config_names() {
    std::vector<std::string> names = {"MUSICSTOP",        "WINDOWBORDERS",  "WINDOWFRAME",
                                      "WINDOWWIDTH",      "WINDOWHEIGHT",   "WINDOWMASK",
                                      "PROPORTIONALFACE", "PROPORTIONALSIZE", "TYPEWRITERFACE",
                                      "TYPEWRITERSIZE"};
    // Eleven numbers times five stems give 55 names, which with the ten above and the two below
    // make 67.
    for (int n = 0; n <= 10; ++n) {
        for (const char* stem : {"TYPEWRITER_", "BOLD_", "ITALIC_", "FOREGROUND_", "BACKGROUND_"})
            names.push_back(stem + std::to_string(n));
    }
    names.push_back("GRAPHIC_PERCENT");
    names.push_back("GRAPHIC_POSITION");
    return names;
}

config_variable* find_config(adventure_database& db, const std::string& name) {
    for (auto& v : db.config_variables)
        if (same_ascii_name(v.name, name)) return &v;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& config_variable_names() {
    static const std::vector<std::string> names = make_config_names();
    return names;
}

// Only the first ten characters count, so two longer words that agree in them are duplicates. The
// number keeps its low eight bits: 300 is stored as 44.
bool add_word(adventure_database& db, const std::string& text, int32_t type, int32_t number) {
    std::string key = text.substr(0, word_text_length);
    word_entry w{key, type, static_cast<uint8_t>(number & 0xFF)};
    // The sorted map decides on duplicates before the other two indexes are touched, so a refused
    // word leaves all three in step.
    if (!db.vocabulary.entries.emplace(key, w).second) return false;
    db.vocabulary.by_text.emplace(key, w);
    if (type >= 0 && type < word_type_count) {
        auto& first = db.vocabulary.first_text[type][w.number];
        // Keeping the smallest text gives the same answer as a scan of the sorted map, whatever
        // order synonyms arrive in.
        if (!first || key < *first) first = key;
    }
    return true;
}

// Cuts the text just as add_word does, so a long word is found by its first ten characters. Case
// is not folded here.
const word_entry* find_word(const adventure_database& db, std::string_view text) {
    auto it = db.vocabulary.by_text.find(text.substr(0, word_text_length));
    return it == db.vocabulary.by_text.end() ? nullptr : &it->second;
}

// The view points into the vocabulary, so it must not outlive a clear_vocabulary or a later
// add_word that replaces the first text.
std::string_view word_for(const adventure_database& db, int32_t number, int32_t type) {
    if (number == -1) return "_";
    if (type < 0 || type >= word_type_count || number < 0 || number > 255) return "";
    const auto& first = db.vocabulary.first_text[type][number];
    return first ? std::string_view(*first) : "";
}

void clear_vocabulary(adventure_database& db) {
    db.vocabulary = vocabulary_list{};
}

void text_table_add(text_table& table, int32_t number, std::string text) {
    table.push_back({number, std::move(text)});
}

void clear_connections(adventure_database& db) {
    db.connection_table.fill(connection_row{});
}

void set_connection(adventure_database& db, int location, int32_t word_number, int32_t destination) {
    // The word number is also the slot index, so it must be 0 to 15; a second connection for the
    // same word replaces the first.
    db.connection_table.at(location).at(word_number) = {word_number, destination};
}

int32_t connection(const adventure_database& db, int location, int slot) {
    return db.connection_table.at(location).at(slot).destination;
}

void set_object(adventure_database& db, int number, const object_record& record) {
    db.object_table.at(number) = record;
}

void clear_process(adventure_database& db, int process) {
    db.process_table.at(process).clear();
}

// Most entries hold a few condacts: room for them at once saves the vector growing three times.
constexpr std::size_t usual_condacts_per_entry = 4;

void add_entry(adventure_database& db, int process, const entry& e) {
    db.process_table.at(process).push_back(e);
    // The reserve comes after the push because copying an entry does not carry over spare
    // capacity.
    db.process_table[process].back().condacts.reserve(usual_condacts_per_entry);
}

void add_condact(adventure_database& db, int process, const condact_call& call) {
    // Appends to the newest entry, so add_entry must have run for this process first: back() on an
    // empty list is undefined.
    db.process_table.at(process).back().condacts.push_back(call);
}

int32_t add_condact_def(adventure_database& db, const condact_def& def) {
    auto row = static_cast<int32_t>(db.condact_table.size());
    db.condact_table.push_back(def);
    // emplace leaves an existing name alone, so a later row with the same name is stored but
    // lookups still give the first.
    db.condact_index.emplace(def.name, row);
    return row;
}

int32_t find_condact(const adventure_database& db, std::string_view name) {
    auto it = db.condact_index.find(name);
    // The reserved row 0 never matches a source name.
    return it == db.condact_index.end() || it->second == 0 ? 0 : it->second;
}

int32_t last_condact_row(const adventure_database& db) {
    return static_cast<int32_t>(db.condact_table.size()) - 1;
}

void set_config(adventure_database& db, const std::string& name, std::optional<std::string> value) {
    if (config_variable* v = find_config(db, name)) {
        v->value = std::move(value);
    } else if (db.config_variables.size() < max_config_variables) {
        // With 200 settings stored a new name is dropped without notice, while the existing ones
        // can still change.
        db.config_variables.push_back({name, std::move(value)});
    }
}

std::optional<std::string> config_value(const adventure_database& db, const std::string& name,
                                        std::optional<std::string> fallback) {
    for (const auto& v : db.config_variables)
        if (same_ascii_name(v.name, name)) return v.value;
    return fallback;
}

bool config_is_set(const adventure_database& db, const std::string& name) {
    return std::any_of(db.config_variables.begin(), db.config_variables.end(),
                       [&](const config_variable& v) { return same_ascii_name(v.name, name); });
}

bool is_config_name(const std::string& name) {
    const auto& names = config_variable_names();
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return same_ascii_name(n, name); });
}

bool config_names_valid(const adventure_database& db) {
    return std::all_of(db.config_variables.begin(), db.config_variables.end(),
                       [](const config_variable& v) { return is_config_name(v.name); });
}
