#include <iostream>

#include "brxtest.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return run_brxtest(args, std::cout);
}
