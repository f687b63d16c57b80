// comm_open_probe PORT [hold]
// Opens PORT (e.g. "COM3") in the root named by ZAVERAV_ROOT and prints "opened" or "error <code>".
// With "hold" it keeps the port until its standard input ends, then returns without closing it,
// as a program that simply exits.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "win32.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: comm_open_probe PORT [hold]\n");
        return 2;
    }
    HANDLE port = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        std::printf("error %lu\n", static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    std::printf("opened\n");
    std::fflush(stdout);
    if (argc > 2 && std::strcmp(argv[2], "hold") == 0) {
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        return 0;
    }
    CloseHandle(port);
    return 0;
}
