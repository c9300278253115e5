// The stages of a build, defined once for the editor and for brx: which programs run in which
// order, the files each reads and writes, and the arguments each is started with (an argument
// list, never a shell line). What a stage's output means is each caller's own business.
//
// The preprocessor never writes over the document: when its usual output, NAME.sce, is the
// document itself, it writes NAME-preprocesado.sce instead, so a failed or cut write can only
// ever lose a copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class build_stage { preprocessor, compiler, assembler, packer };

struct build_files {
    std::string document;      // the author's file
    std::string input;         // what the first stage reads: the document, or the editor's NAME.TMP
    std::string preprocessed;  // prexol's output
    std::string compiled;      // what brxc reads: preprocessed, or input without preprocessing
    std::string listing;       // brxc's .ula
    std::string story;         // NAME.ulx
    std::string control;       // NAME.blc, which prexol writes for resources
    std::string blorb;         // NAME.blb
};

struct stage_command {
    build_stage stage;
    std::string_view tool;  // the program's name: prexol, brxc, brxasm, blc
    std::vector<std::string> args;  // without the program itself
};

// input shares the document's directory and base name (NAME.TMP, or the document itself).
build_files plan_build(const std::string& document, const std::string& input, bool preprocess);

// The stages in their order; the preprocessor only when preprocessing, the packer only when the
// game has a control file.
std::vector<build_stage> build_stages(bool preprocess, bool packing);

stage_command command_for(build_stage stage, const build_files& files);

// How the author is told which stage ran or failed: "preprocesado", "compilación"...
std::string_view stage_name(build_stage stage);

// Whether a source asks for the preprocessor: a line that starts with "#" is a directive.
bool source_wants_preprocessor(std::string_view source);
