// zvui: drives the programs of an installation root from outside, through their windows, on
// either front end. See --help.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "zv/root.h"
#include "zvui_commands.h"

namespace {

const char* kHelp =
    "usage: zvui [--root DIR] COMMAND ...\n"
    "Drives and inspects the windows of the programs running in an installation root\n"
    "(ZAVERAV_ROOT, or --root). Data is printed as JSON.\n"
    "\n"
    "  list                              top-level windows: handle, process, class, title, visible\n"
    "  tree WINDOW [--all]               the window's visible controls (--all: hidden ones too):\n"
    "                                    id, class, text, enabled, visible, checked, items,\n"
    "                                    selection, position, rectangle\n"
    "  click WINDOW ID                   clicks the control as a user would\n"
    "  type WINDOW ID TEXT               replaces the field's text, as a user who selects all and types\n"
    "  select WINDOW ID TEXT|#N          selects the entry (combo box, list box, tab)\n"
    "  menu WINDOW COMMAND-ID            chooses a menu command\n"
    "  key WINDOW KEYS...                presses keys: ctrl+c, tab, shift+tab, enter, escape, alt+n, f5, a\n"
    "  wait WINDOW [ID] REGEX [--timeout S]\n"
    "                                    waits until the window (or control) exists and its text\n"
    "                                    matches; exit status 1 on time-out (default 10 s)\n"
    "  msgbox [--answer ok|cancel|yes|no|abort|retry|ignore] [--wait S]\n"
    "                                    shows the open message boxes; answers the first when asked\n"
    "\n"
    "WINDOW is class:NAME, title:TEXT or a handle (0x...). ID picks the visible control with that\n"
    "id among the window's descendants.\n"
    "Exit status: 0 done, 1 failed or timed out, 2 wrong use.\n";

int usage(const std::string& problem) {
    std::cerr << "zvui: " << problem << "\n" << "Try zvui --help.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string root;
    std::vector<std::string> rest;
    bool all = false;
    double timeout = 10, waitSeconds = 0;
    std::string answer;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= args.size()) throw std::string(std::string(name) + " needs a value");
            return args[++i];
        };
        try {
            if (a == "--help" || a == "-h") {
                std::cout << kHelp;
                return 0;
            } else if (a == "--root") {
                root = value("--root");
            } else if (a == "--all") {
                all = true;
            } else if (a == "--timeout") {
                timeout = std::stod(value("--timeout"));
            } else if (a == "--wait") {
                waitSeconds = std::stod(value("--wait"));
            } else if (a == "--answer") {
                answer = value("--answer");
            } else {
                rest.push_back(a);
            }
        } catch (const std::string& problem) {
            return usage(problem);
        } catch (...) {
            return usage("a number is expected after " + a);
        }
    }
    if (rest.empty()) return usage("a command is missing");
    std::filesystem::path dir = root.empty() ? zv::Root::defaultDir() : std::filesystem::path(root);
    if (!zv::Root(dir).exists()) {
        std::cerr << "zvui: no installation root at " << dir.string() << "\n";
        return 1;
    }
    zv::useRoot(dir);
    const std::string& command = rest[0];
    size_t n = rest.size();
    if (command == "list" && n == 1) return zvui::list();
    if (command == "tree" && n == 2) return zvui::tree(rest[1], all);
    if (command == "click" && n == 3) return zvui::click(rest[1], rest[2]);
    if (command == "type" && n == 4) return zvui::type(rest[1], rest[2], rest[3]);
    if (command == "select" && n == 4) return zvui::select(rest[1], rest[2], rest[3]);
    if (command == "menu" && n == 3) return zvui::menu(rest[1], rest[2]);
    if (command == "key" && n >= 3) return zvui::key(rest[1], std::vector<std::string>(rest.begin() + 2, rest.end()));
    if (command == "wait" && (n == 3 || n == 4))
        return zvui::wait(rest[1], n == 4 ? rest[2] : "", rest[n - 1], timeout);
    if (command == "msgbox" && n == 1) return zvui::msgbox(answer, waitSeconds);
    return usage("wrong use of \"" + command + "\"");
}
