#include "brx/build_plan.h"

#include <filesystem>

#include "brx/toolchain.h"

namespace {

namespace fs = std::filesystem;

// Two spellings of one path: the document may be named relative or absolute.
bool same_path(const std::string& a, const std::string& b) {
    std::error_code error;
    fs::path left = fs::weakly_canonical(a, error);
    if (error) return a == b;
    fs::path right = fs::weakly_canonical(b, error);
    return error ? a == b : left == right;
}

std::string protected_output(const std::string& document, const std::string& input) {
    std::string usual = output_path(input, build_ext::preprocessed);
    if (!same_path(usual, document) && !same_path(usual, input)) return usual;
    std::string stem = output_path(document, "");
    return stem + "-preprocesado" + std::string(build_ext::preprocessed);
}

}  // namespace

build_files plan_build(const std::string& document, const std::string& input, bool preprocess) {
    build_files files;
    files.document = document;
    files.input = input;
    files.preprocessed = protected_output(document, input);
    files.compiled = preprocess ? files.preprocessed : input;
    files.listing = output_path(files.compiled, build_ext::listing);
    files.story = output_path(document, build_ext::story);
    files.control = output_path(input, build_ext::control);
    files.blorb = output_path(document, build_ext::blorb);
    return files;
}

std::vector<build_stage> build_stages(bool preprocess, bool packing) {
    std::vector<build_stage> stages;
    if (preprocess) stages.push_back(build_stage::preprocessor);
    stages.push_back(build_stage::compiler);
    stages.push_back(build_stage::assembler);
    if (packing) stages.push_back(build_stage::packer);
    return stages;
}

stage_command command_for(build_stage stage, const build_files& f) {
    switch (stage) {
    case build_stage::preprocessor:
        if (f.preprocessed == output_path(f.input, build_ext::preprocessed)) return {stage, "prexol", {f.input}};
        return {stage, "prexol", {f.input, f.preprocessed}};
    case build_stage::compiler:
        return {stage, "brxc", {f.compiled}};
    case build_stage::assembler:
        return {stage, "brxasm", {"-i", f.listing, "-o", f.story}};
    case build_stage::packer:
        return {stage, "blc", {f.control, f.blorb}};
    }
    return {stage, "", {}};
}

std::string_view stage_name(build_stage stage) {
    switch (stage) {
    case build_stage::preprocessor: return "preprocesado";
    case build_stage::compiler: return "compilación";
    case build_stage::assembler: return "ensamblado";
    case build_stage::packer: return "empaquetado";
    }
    return "";
}

bool source_wants_preprocessor(std::string_view source) {
    for (std::size_t at = 0; at < source.size();) {
        if (source[at] == '#') return true;
        std::size_t end = source.find('\n', at);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return false;
}
