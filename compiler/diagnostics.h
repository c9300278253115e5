// The one diagnostics routine of the front end: prints the line of (class, number) and ends
// the run with status -1.
#pragma once

#include <string>

#include "run.h"

enum error_class { ERROR_GENERAL = 1, ERROR_SYNTAX = 2, ERROR_SEMANTIC = 3, ERROR_VOCABULARY = 4 };

// General diagnostics. G030 and G040 belong to the plug-in loader.
enum general_error { G_NO_INPUT = 0, G_NO_MEMORY = 1, G_PLUGIN_OUTPUT = 2, G_PLUGIN_LOAD = 3 };

// Syntax diagnostics are numbered by the token type that was expected; these two expect none.
enum syntax_error { L_TOKEN_TOO_LONG = 18, L_NUMBER_TOO_BIG = 19 };

enum semantic_error {
    S_BAD_WORD_TYPE = 0,
    S_TEXT_OUT_OF_ORDER = 1,
    S_TOO_MANY_TEXTS = 2,
    S_FEW_SYSTEM_MESSAGES = 3,
    S_CONNECTIONS_OUT_OF_ORDER = 4,
    S_NOT_A_DIRECTION = 5,
    S_BAD_OBJECT_LOCATION = 6,
    S_NOT_IN_VOCABULARY = 8,
    S_NOT_A_NOUN = 9,
    S_NOT_AN_ADJECTIVE = 10,
    S_BAD_OBJECT_NUMBER = 11,
    S_NOT_A_CONDACT = 12,
    S_BAD_PROCESS_NUMBER = 13,
    S_NOT_A_VERB = 14,
    S_FLAG_RANGE = 15,
    S_PERCENT_RANGE = 16,
    S_OBJECT_RANGE = 17,
    S_MESSAGE_RANGE = 18,
    S_SYSMESS_RANGE = 19,
    S_PROCESS_RANGE = 20,
    S_LOCATION_RANGE = 21,
    S_SECOND_INTERRUPT = 22,
    S_INTERRUPT_EXPECTED = 23,
    S_LOW_INTERRUPT = 24,
    S_BAD_ATTRIBUTES = 25,
    S_CONNECTION_ROW_TOO_HIGH = 26,
    S_DIRECTION_SLOT_TOO_HIGH = 27,
    S_PROCESS_TOO_HIGH = 28,
    S_TOO_MANY_CONDACTS = 29,
    S_TOO_MANY_ENTRIES = 30,
    S_TOO_MANY_WORDS = 31,
};

enum vocabulary_error { V_DUPLICATE_WORD = 0 };

[[noreturn]] void report_error(compiler_run& run, int error_class, int number);

// Prints "FILE:LINE:" followed by code_and_text (such as "G070: Error general: ...\n") and ends
// the run with status -1: for the diagnostics that are not in the catalogue.
[[noreturn]] void report_line(compiler_run& run, const std::string& code_and_text);

// Prints "FILE:LINE:" followed by code_and_text; the compilation goes on.
void report_warning(compiler_run& run, int line, const std::string& code_and_text);
