// Starting a program on the window runtime: the real services installed, ProgramMain on
// thread 1, the Qt event loop as the scheduler, exit code 0 once every thread has ended.
//
//   int main(int argc, char** argv) {
//       QApplication app(argc, argv);
//       return dlv::runWindowProgram([] { ProgramMain(); });
//   }
#pragma once

#include <functional>

namespace dlv {

// Message boxes and dialogs that wait on the calling thread, real timers, the desktop's help,
// shell and drag setting, the program's resources folder for images.
void installWindowServices();
int runWindowProgram(std::function<void()> programMain);

} // namespace dlv
