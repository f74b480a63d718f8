// The entry of the program that holds the window; it also runs the unattended mode.
#include "main/program.h"

int main(int argc, char** argv) {
    return olv::RunProgram(argc, argv, {olv::gui::RunWindow, olv::gui::ShowStartupError, nullptr});
}
