// The two options every program answers, before it reads a setting, a file or a plug-in.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// When the first argument is exactly "--help" or "--version", prints the help text or the version
// line and gives the exit status 0; any other first argument keeps its meaning (nothing).
std::optional<int> answer_standard_option(const std::vector<std::string>& args, std::string_view program,
                                          std::string_view help, std::ostream& out);
