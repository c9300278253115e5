// The built-in condacts, rows 1 to 123 of the condact table (row 0 is "sinCondacto"), made from
// the shared table of brx/condacts.h.
#pragma once

#include <vector>

#include "database.h"

// Rows 0 to 123, in row order.
const std::vector<condact_def>& builtin_condacts();
