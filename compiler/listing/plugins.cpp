#include "backend.h"
#include "condacts.h"

void load_plugins(compiler_run& run) {
    for (const condact_def& def : builtin_condacts()) add_condact_def(run.db, def);
}
