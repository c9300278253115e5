// The back end as the driver sees it.
#pragma once

#include "run.h"

// Copies the built-in condact rows into the condact table, appends the plug-in rows found in
// the template library and rewrites its "plugin.bxl" (in the user's cache directory when the
// library's bxl/ exists but cannot be written). Failures are G030, G040, G070 (unreadable plug-in) and G071
// (more than 256 condact plug-ins).
void load_plugins(compiler_run& run);

// Writes the listing, the spell-check file and the configuration file beside the source.
// Failures print their line and end the run with status -1.
void write_outputs(compiler_run& run);
