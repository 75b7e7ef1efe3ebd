#pragma once

// Makes Qt's offscreen platform the one the application object will use, unless
// QT_QPA_PLATFORM names another, so widgets can be created without a display.
// Call it before the application object exists.
void UseTestPlatform();

// Runs every test of the program in the application object that exists now.
// Returns the program's exit status.
int RunTests(int argc, char** argv);
