// The client program.
#include "core/programentry.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
