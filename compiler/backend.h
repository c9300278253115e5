// The back end as the driver sees it.
#pragma once

#include "run.h"

// Copies the built-in condact rows into the condact table, appends the plug-in rows found in
// the template library and rewrites its "plugin.bxl". Failures are G030 and G040.
void load_plugins(compiler_run& run);

// Writes the listing, the spell-check file and the configuration file beside the source.
void write_outputs(compiler_run& run);
