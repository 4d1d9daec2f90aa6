// zlsm: the string manager's host program. It is linked against the three
// libraries, so the dynamic loader loads them in dependency order (zlsmf,
// then zlsmp, then zlsmb); the program itself is zlsm_program (commands.h
// holds its command line), which the tests link as well.
#include "strman/host/commands.h"

int main(int argc, char** argv) { return zlsm::Main(argc, argv); }
