// A game's bibliographic data (its title, author, headline...) and the iFiction record that a
// Blorb carries for it in its IFmd chunk. prexol reads the data from the source's directives
// (#title "..."), writes it into the packer's control file (Meta title "..."), and blc checks it
// again there and writes the record with the story's IFID.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct story_metadata {
    std::map<std::string, std::string, std::less<>> fields;  // name -> UTF-8 text
    bool empty() const { return fields.empty(); }
};

// The field names, in the order the record lists them: ifid, title, author, language...
const std::vector<std::string_view>& metadata_field_names();
bool is_metadata_field(std::string_view name);

// Adds one field (name in lower case, text in UTF-8). Returns "" when added, else the reason it
// is refused, naming the field as shown ("#title", "Meta title"). A field is given once, except
// the description, whose lines are joined.
std::string add_metadata_field(story_metadata& data, std::string_view name, std::string_view text,
                               std::string_view shown);

// "" when the data holds a title and an author, which every record needs; else the reason, the
// fields named with prefix ("#", "Meta ").
std::string missing_metadata(const story_metadata& data, std::string_view prefix);

// The text of a directive or control line: "TEXT", with "" for each quote inside, then only
// blanks or a ";" comment. nullopt with the reason when it is not one.
std::optional<std::string> read_quoted_text(std::string_view rest, std::string& reason);
// The text written so that read_quoted_text reads it back.
std::string quote_metadata_text(std::string_view text);

// The IFID of a Glulx story: the one it carries as "UUID://IFID//", else one made of its header
// (the release and serial number and checksum of an Inform game, the end of ROM and checksum of
// any other). "" for bytes too short to be a story.
std::string glulx_story_ifid(std::string_view story);

// The iFiction record: the IFIDs (the author's, then the story's own when it differs), the format
// and the bibliographic fields, language "es" unless given.
std::string ifiction_record(const story_metadata& data, std::string_view story_ifid);
