/*
 * Builds the built-in condact rows once, on first use, from the shared table: the reserved row 0,
 * then the entries without the plug-in flag.
 */
#include "condacts.h"

namespace {

std::vector<condact_def> make_rows() {
    std::vector<condact_def> rows = {{"sinCondacto", CONDACT_CONDITION, {}, EXIT_NONE}};  // never matches a source name
    for (const condact_info& c : condact_table())
        if (!(c.flags & PLUG_IN)) rows.push_back({std::string(c.name), c.kind, c.args, c.exit});
    return rows;
}

}  // namespace

const std::vector<condact_def>& builtin_condacts() {
    static const std::vector<condact_def> rows = make_rows();
    return rows;
}
