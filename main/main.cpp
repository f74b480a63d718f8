// The entry of the program the technician starts. It links no window toolkit, so that the
// unattended mode starts at once; a command line for the window goes to the window's program.
#include "main/program.h"
#include "main/window_program.h"

int main(int argc, char** argv) {
    return olv::RunProgram(argc, argv, {nullptr, nullptr, olv::OpenWindowProgram});
}
