/*
 * Turns terminal echo off around a single line read, then restores the saved settings; piped input
 * skips both steps.
 */
#include "platform/secretline.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

bool readSecretLine(const char* prompt, std::string& line) {
  const bool terminal = isatty(STDIN_FILENO) == 1;
  termios saved{};
  if (terminal) {
    std::cerr << prompt << std::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    // TCSAFLUSH drops unread input, so earlier keystrokes stay out of the secret.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const bool ok = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << "\n";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return ok;
}
