#include "brx/toolchain.h"

#include "brx/text.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Blanks are every byte up to the space, as the editor trims a line.
bool is_space(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The text from at on; empty past the end, as the editor's own string functions behave.
std::string_view from(std::string_view text, std::size_t at) {
    return at < text.size() ? text.substr(at) : std::string_view{};
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

std::string leading_digits(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && is_digit(text[end])) ++end;
    return std::string(text.substr(0, end));
}

std::string first_digits(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && !is_digit(text[first])) ++first;
    return leading_digits(from(text, first));
}

}  // namespace

std::string output_path(std::string_view path, std::string_view extension) {
    std::size_t name_start = path.find_last_of("/\\");
    name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
    const std::size_t dot = path.find_last_of('.');
    const bool has_extension = dot != std::string_view::npos && dot > name_start;
    return std::string(has_extension ? path.substr(0, dot) : path) + std::string(extension);
}

bool starts_with_prexol_marker(std::string_view text) {
    return trimmed(text.substr(0, text.find('\n'))) == prexol_marker;
}

std::string prexol_marker_line() {
    return std::string(prexol_marker) + "\n";
}

std::optional<std::size_t> prexol_status_index(std::size_t line_count) {
    if (line_count < prexol_summary_lines) return std::nullopt;
    return line_count - prexol_summary_lines;
}

std::string prexol_status_ok() {
    return "Preprocesado completado.";
}

std::string prexol_status_error(int line, std::string_view reason) {
    return std::to_string(line) + ", ERROR: " + std::string(reason);
}

bool mentions_error(std::string_view line) {
    return upper_ascii(line).find("ERROR") != std::string::npos;
}

tool_diagnostic parse_prexol_line(std::string_view line) {
    tool_diagnostic d{mentions_error(line), "", ""};
    const std::size_t comma = line.find(',');
    if (comma != std::string_view::npos) d.number_text = trimmed(line.substr(0, comma));
    return d;
}

tool_diagnostic parse_brxc_line(std::string_view line, std::string_view compiled_path) {
    tool_diagnostic d{mentions_error(line), "", ""};
    const std::string prefix = std::string(compiled_path) + ":";
    if (!compiled_path.empty() && line.starts_with(prefix)) {
        d.file = compiled_path;
        d.number_text = leading_digits(line.substr(prefix.size()));
        return d;
    }
    const std::size_t dot = line.find('.');
    d.number_text = first_digits(from(line, dot == std::string_view::npos ? 3 : dot + 4));
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) d.file = line.substr(0, colon);
    return d;
}

tool_diagnostic parse_brxasm_line(std::string_view line) {
    tool_diagnostic d{mentions_error(line), "", ""};
    const std::size_t file = line.rfind(" - File ");
    const std::size_t number = line.rfind(", line ");
    if (file == std::string_view::npos || number == std::string_view::npos || number < file) return d;
    d.file = line.substr(file + 8, number - file - 8);
    d.number_text = leading_digits(line.substr(number + 7));
    return d;
}

tool_diagnostic parse_blc_line(std::string_view line) {
    tool_diagnostic d{mentions_error(line), "", ""};
    const std::size_t marker = line.find(": error: ");
    if (marker == std::string_view::npos) return d;
    std::string_view where = line.substr(0, marker);
    const std::size_t colon = where.rfind(':');
    if (colon != std::string_view::npos && !where.substr(colon + 1).empty() &&
        leading_digits(where.substr(colon + 1)).size() == where.size() - colon - 1) {
        d.number_text = where.substr(colon + 1);
        where = where.substr(0, colon);
    }
    d.file = where;
    return d;
}

tool_diagnostic parse_brxrevisa_line(std::string_view line) {
    tool_diagnostic d;
    // ":LINE:R" three digits, then the severity: the last such mark, as a file name may hold colons.
    for (std::string_view severity : {": error: ", ": aviso: "}) {
        for (std::size_t at = line.find(severity); at != std::string_view::npos; at = line.find(severity, at + 1)) {
            if (at < 5 || line[at - 4] != 'R' || line[at - 5] != ':') continue;
            std::string_view code = line.substr(at - 3, 3);
            if (leading_digits(code).size() != 3) continue;
            std::string_view before = line.substr(0, at - 5);
            const std::size_t colon = before.rfind(':');
            if (colon == std::string_view::npos) continue;
            std::string_view number = before.substr(colon + 1);
            if (number.empty() || leading_digits(number).size() != number.size()) continue;
            d.error = severity == ": error: ";
            d.file = before.substr(0, colon);
            d.number_text = number;
            return d;
        }
    }
    return d;
}

tool_diagnostic parse_diagnostic(brx_tool tool, std::string_view line, std::string_view compiled_path) {
    switch (tool) {
    case brx_tool::prexol: return parse_prexol_line(line);
    case brx_tool::brxc: return parse_brxc_line(line, compiled_path);
    case brx_tool::brxasm: return parse_brxasm_line(line);
    case brx_tool::blc: return parse_blc_line(line);
    case brx_tool::brxrevisa: return parse_brxrevisa_line(line);
    }
    return {};
}

std::string brxasm_error_line(std::string_view what, std::string_view file, long line) {
    return "ERROR - " + std::string(what) + " - File " + std::string(file) + ", line " + std::to_string(line) +
           "\n";
}

std::string blc_error_line(std::string_view where, std::string_view text) {
    return std::string(where) + ": error: " + std::string(text) + "\n";
}

std::string brxrevisa_line(std::string_view file, long line, std::string_view code, bool error, std::string_view text) {
    return std::string(file) + ":" + std::to_string(line) + ":" + std::string(code) + (error ? ": error: " : ": aviso: ") +
           std::string(text);
}
