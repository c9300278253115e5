#include "diagnostics.h"
#include "reader.h"
#include "sections.h"

namespace {

// A setting without "=" is stored unchecked: the listing writer refuses an invalid name later.
void handle_setting(compiler_run& run, const std::string& text) {
    auto equals = text.find('=');
    if (equals == std::string::npos) {
        set_config(run.db, text, std::nullopt);
        return;
    }
    std::string name = text.substr(0, equals);
    if (!is_config_name(name)) report_error(run, ERROR_SYNTAX, TOKEN_SETTING);
    set_config(run.db, name, text.substr(equals + 1));
}

}  // namespace

void parse_control(compiler_run& run) {
    if (current_type(run) != TOKEN_CTL) return;
    expect(run, TOKEN_CTL);
    if (current_type(run) == TOKEN_UNDERSCORE) expect(run, TOKEN_UNDERSCORE);
    while (current_type(run) == TOKEN_SETTING) {
        handle_setting(run, current_text(run));
        expect(run, TOKEN_SETTING);
    }
}
