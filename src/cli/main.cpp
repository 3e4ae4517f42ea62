/*
 * Entry point: runs the command-line tool on the standard streams.
 */
#include <iostream>

#include "CliApp.h"

int main(int argc, char** argv) {
  return korvex::RunCli(argc, argv, std::cout, std::cerr);
}
