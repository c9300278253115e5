#include <iostream>

#include "brx/help/brxtest.h"
#include "brx/options.h"
#include "brxtest.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (auto status = answer_standard_option(args, "brxtest", brxtest_help, std::cout)) return *status;
  return run_brxtest(args, std::cout);
}
