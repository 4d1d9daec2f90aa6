// zlfile: the command-line entry; see zlfile.h.
#include <iostream>
#include <string>
#include <vector>

#include "tools/zlfile/zlfile.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zlfile::run(args, std::cout, std::cerr);
}
