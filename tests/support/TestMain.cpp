// The entry of every test program that shows no web page.
#include "TestApplication.h"

int main(int argc, char** argv) {
    return RunTestsInApplication(argc, argv);
}
