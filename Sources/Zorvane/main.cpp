#include "Zorvane/Application.h"

// Coroutines still suspended when the process ends are left to it, as the object graph is; leak
// reports of sanitizer builds would only list them.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

int main(int argc, char** argv) {
  return zor::runApplication(argc, argv, [] { return zor::SystemAdapters::system(); });
}
