// main() of every program of the suite: enter the program in its root, then run WinMain.
#include <cstring>
#include <filesystem>
#include <string>

#include "win32.h"
#include "zv/programs.h"
#include "zv/root.h"

int main(int argc, char** argv) {
    std::string name = std::filesystem::path(argv[0]).filename().string();
    zv::currentRoot();  // creates a missing root before anything else looks at it
    zv::registerProgram(name);
    // Windows hands WinMain the command line without the program name.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        bool quote = std::strchr(argv[i], ' ') != nullptr;
        if (quote) commandLine += '"';
        commandLine += argv[i];
        if (quote) commandLine += '"';
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    int result = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
    zv::unregisterProgram();
    return result;
}
