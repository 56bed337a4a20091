#pragma once
// The program entry: the application object, the main window, the data modules and the shared
// windows, created once in a fixed order, and the message loop.
#include <functional>
#include <memory>
#include <vector>

class QObject;

// The program's long-lived objects in creation order; destroyed in the reverse order.
class ProgramObjects {
 public:
  ProgramObjects() = default;
  ~ProgramObjects();
  ProgramObjects(const ProgramObjects&) = delete;
  ProgramObjects& operator=(const ProgramObjects&) = delete;

  // Creates every object of the program in its fixed order (the main window first).
  void create();
  // The objects in creation order.
  std::vector<QObject*> objects() const;

 private:
  // Creates a T and makes the global pointer name it until the objects are destroyed.
  template <typename T>
  void add(T*& global);
  template <typename T>
  void add();

  std::vector<std::unique_ptr<QObject>> objects_;
  std::vector<std::function<void()>> clearGlobals_;
};

// Connects the seams through which lower layers reach higher ones: the status line, the rights
// checks' touch-screen prompts, the log-out prompt's action, the list padding, the script
// library's registration, the main window's sections (registered by their subsystems, once)
// and its administration panel, the About window's support code checks, and the VAT codes' reload at the end of every load of the
// organisation options. Safe to call again (each connection replaces the previous one).
void connectSeams();

// Runs the client program: initialises the toolkit and the crash reporter (with the program's
// identity), sets the title, connects the seams, creates the objects, runs the message loop and
// returns 0.
int runProgram(int argc, char** argv);
