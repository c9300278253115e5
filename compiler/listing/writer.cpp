#include "backend.h"

void write_outputs(compiler_run&) {}
