// Whole-file reading and writing for the packer and the preprocessor.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The file's bytes; nothing when it is not a readable regular file.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes beside the target and renames over it, so a failed write leaves neither a half file nor
// a lost old one.
bool replace_file(const std::filesystem::path& path, const std::string& bytes);
