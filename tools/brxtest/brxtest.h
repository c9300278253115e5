// The brxtest program as a function, so that tests run it in-process like the other tools.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// brxtest [--interprete P] [--espera S] [--indicador T] GAME SCRIPT. Exit status 0 when every
// expectation holds, 1 when one fails, 2 when the game cannot be played at all.
int run_brxtest(const std::vector<std::string>& args, std::ostream& out);
