// The client program.
#include "app/programentry.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
