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

// Runs the client program: initialises the toolkit and the crash reporter, sets the title,
// creates the objects, runs the message loop and returns 0.
int runProgram(int argc, char** argv);
