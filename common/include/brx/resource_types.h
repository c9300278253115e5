// Blorb resource usages and chunk types, and how a file's own bytes tell its type. Shared by the
// packer and by the preprocessor, which checks the files of #picture and #sound before it names
// them in a control file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The four-byte usage word of the resource index ("Exec", "Pict", "Snd ", "Data").
std::optional<std::string> blorb_usage(std::string_view word);

// The four-byte chunk type for a control-file type word (GLUL, PNG, JPEG, OGGV, AIFF, MOD, TEXT,
// BINA, case ignored); AIFF is stored as a nested FORM.
std::optional<std::string> blorb_chunk_type(std::string_view word);

// The chunk type that the bytes show, for a resource of the given usage.
std::optional<std::string> sniff_chunk_type(const std::string& usage, std::string_view bytes);

// Whether the bytes are a file of the chunk type.
bool bytes_match_type(const std::string& chunk_type, std::string_view bytes);

// Whether a chunk type may stand for a resource of the usage (a picture must be PNG or JPEG...).
bool usage_accepts_type(const std::string& usage, const std::string& chunk_type);

// The control-file word for a chunk type: "PNG " gives "PNG", "FORM" gives "AIFF".
std::string type_word(const std::string& chunk_type);
