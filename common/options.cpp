#include "brx/options.h"

#include <ostream>

#include "brx/version.h"

std::optional<int> answer_standard_option(const std::vector<std::string>& args, std::string_view program,
                                          std::string_view help, std::ostream& out) {
    if (args.size() < 2) return std::nullopt;
    if (args[1] == "--help") out << help;
    else if (args[1] == "--version") out << program << " (Brelandix) " << brx_version << "\n";
    else return std::nullopt;
    out.flush();
    return 0;
}
