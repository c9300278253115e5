// prexol, the source preprocessor: #define, #ifdef/#ifndef/#else/#endif, symbol and _voc_
// replacement in the structural sections, #picture/#sound resources and the game's data (#title,
// #author...) for the packer. The output
// keeps every line where it was, so the compiler's line numbers are the author's; only inside a
// text the lines it turns into comments go up to just after the text's header, where the compiler
// skips comments (anywhere else in a text they would be text).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brx/story_metadata.h"
#include "sce_text.h"

struct prexol_resource {
    std::string usage;       // "Pict" or "Snd "
    long number = 0;
    std::string file;        // as it will be written in the control file
    std::string chunk_type;  // from the file's own bytes
    int line = 0;            // of its directive
};

struct prexol_failure {
    int line = 0;
    std::string reason;
};

// What a preprocessing found, for the summary and the control file.
struct prexol_outcome {
    std::vector<prexol_resource> resources;
    story_metadata metadata;  // in UTF-8
    int metadata_line = 0;    // of its first directive
    std::optional<prexol_failure> failure;
    int lines = 0;
    int replacements = 0;
    std::map<std::string, std::string> symbols;  // upper-cased name -> value
};

struct prexol_result : prexol_outcome {
    std::string text;  // the .sce bytes
};

// Preprocesses a whole source into text, which was made on the same source; resource files are
// looked up in resource_dir.
prexol_outcome preprocess_source(std::string_view source, const std::filesystem::path& resource_dir, sce_text& text);
// The same with the .sce's bytes in one string.
prexol_result preprocess_source(const std::string& source, const std::filesystem::path& resource_dir);

// The program: prexol FILE. Prints its summary on out; exit status 0 or 1.
int run_prexol(const std::vector<std::string>& args, std::ostream& out);
