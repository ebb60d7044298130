#include <string>
#include <vector>

#include "program/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  return grapheos::RunProgram(parameters);
}
