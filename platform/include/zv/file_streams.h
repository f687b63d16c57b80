// Windows paths opened as C++ streams or stdio files, for programs that read and write text files
// with the standard library. Text mode writes "\n"; line readers accept "\r\n" and "\n".
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace zv {

// Opens a Windows path; mode as for std::fopen ("r", "w", "a", "rb", ...). nullptr on failure,
// with errno set.
FILE* openFile(const char* windowsPath, const char* mode);
bool openStream(std::ifstream& stream, const char* windowsPath,
                std::ios::openmode mode = std::ios::in);
bool openStream(std::ofstream& stream, const char* windowsPath,
                std::ios::openmode mode = std::ios::out | std::ios::trunc);
// Reads one line without its "\n" or "\r\n"; false at the end of the stream.
bool readLine(std::istream& stream, std::string& line);

}  // namespace zv
