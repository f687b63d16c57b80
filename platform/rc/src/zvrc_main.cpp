// zvrc: compiles a program's resource script (.rc) into a C++ source of resource tables.
//   zvrc SCRIPT.rc OUTPUT.cpp [--module NAME] [-I DIR]...
#include <cstdio>
#include <fstream>
#include <iostream>

#include "rc_emit.h"
#include "rc_parser.h"
#include "rc_source.h"

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::vector<std::filesystem::path> includeDirs;
    std::string moduleName;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << "usage: zvrc SCRIPT.rc OUTPUT.cpp [--module NAME] [-I DIR]...\n"
                         "Compiles a resource script (STRINGTABLE, DIALOG/DIALOGEX, MENU, ACCELERATORS, ICON,\n"
                         "BITMAP and CURSOR lines naming XPM images) into C++ tables linked into a program.\n";
            return 0;
        }
        if (arg == "--module" && i + 1 < argc) {
            moduleName = argv[++i];
        } else if (arg == "-I" && i + 1 < argc) {
            includeDirs.emplace_back(argv[++i]);
        } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
            includeDirs.emplace_back(arg.substr(2));
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        std::cerr << "zvrc: usage: zvrc SCRIPT.rc OUTPUT.cpp [--module NAME] [-I DIR]...\n";
        return 2;
    }
    std::filesystem::path script = positional[0];
    if (moduleName.empty()) moduleName = script.stem().string();
    try {
        std::map<std::string, std::string> defines;
        auto tokens = zv::rcc::readScript(script, includeDirs, defines);
        auto parsed = zv::rcc::parseScript(tokens, defines, script.parent_path());
        std::string source = zv::rcc::emitModule(parsed, moduleName, script.filename().string());
        std::filesystem::path output = positional[1];
        std::filesystem::path temp = output;
        temp += ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << source;
            if (!out) {
                std::cerr << "zvrc: cannot write " << output << "\n";
                return 1;
            }
        }
        std::filesystem::rename(temp, output);
    } catch (const zv::rcc::SourceError& e) {
        std::cerr << "zvrc: " << e.message << "\n";
        return 1;
    }
    return 0;
}
