#include "condacts.h"

const std::vector<condact_def>& builtin_condacts() {
    static const std::vector<condact_def> rows = {{"sinCondacto", 0, {}, 0}};
    return rows;
}
