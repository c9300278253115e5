// The one diagnostics routine of the front end: prints the line of (class, number) and ends
// the run with status -1.
#pragma once

#include <string>

#include "run.h"

enum error_class { ERROR_GENERAL = 1, ERROR_SYNTAX = 2, ERROR_SEMANTIC = 3, ERROR_VOCABULARY = 4 };

[[noreturn]] void report_error(compiler_run& run, int error_class, int number);

// Prints "FILE:LINE:" followed by code_and_text (such as "G070: Error general: ...\n") and ends
// the run with status -1: for the diagnostics that are not in the catalogue.
[[noreturn]] void report_line(compiler_run& run, const std::string& code_and_text);
