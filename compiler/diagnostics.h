// The one diagnostics routine of the front end: prints the line of (class, number) and ends
// the run with status -1.
#pragma once

#include "run.h"

enum error_class { ERROR_GENERAL = 1, ERROR_SYNTAX = 2, ERROR_SEMANTIC = 3, ERROR_VOCABULARY = 4 };

[[noreturn]] void report_error(compiler_run& run, int error_class, int number);
