#pragma once

// Runs every test of the program inside a real QApplication on the offscreen
// platform (unless QT_QPA_PLATFORM names another), so widgets can be created
// without a display. Returns the program's exit status.
int RunTestsInApplication(int argc, char** argv);
