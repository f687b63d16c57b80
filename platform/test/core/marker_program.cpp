// Test probe: a program of the suite that writes its command line into the file named by its
// first argument (a host path) and ends; with "--stay" it waits until it is asked to close.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    std::string line = commandLine;
    std::string path = line.substr(0, line.find(' '));
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "%s\n", commandLine);
        std::fclose(f);
    }
    if (line.find("--stay") != std::string::npos) {
        for (;;) pause();
    }
    return 0;
}
