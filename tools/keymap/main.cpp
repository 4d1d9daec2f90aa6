// keymap: writes the map of every window's keys (docs/keys.md) to standard
// output, or with --check FILE exits 1 when FILE is not what it writes.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/keymap/keymap.h"

int main(int argc, char** argv) {
  const std::string map = zlkeys::keyMap();
  if (argc == 3 && std::string(argv[1]) == "--check") {
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream was;
    was << in.rdbuf();
    if (!in && !in.eof()) {
      std::cerr << "keymap: cannot read " << argv[2] << "\n";
      return 2;
    }
    if (was.str() != map) {
      std::cerr << "keymap: " << argv[2] << " is not the map of the windows as they are defined now; write it again "
                << "with: keymap > " << argv[2] << "\n";
      return 1;
    }
    return 0;
  }
  if (argc != 1) {
    std::cerr << "usage: keymap [--check FILE]\n";
    return 2;
  }
  std::cout << map;
  std::cout.flush();
  return std::cout ? 0 : 1;
}
