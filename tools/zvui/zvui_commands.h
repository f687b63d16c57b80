// The commands of zvui, one function each; each returns the exit status (0 done, 1 failed or
// timed out, 2 wrong use) and prints JSON where it prints data.
#pragma once

#include <string>
#include <vector>

namespace zvui {

int list();
int tree(const std::string& window, bool all);
int click(const std::string& window, const std::string& id);
int type(const std::string& window, const std::string& id, const std::string& text);
int select(const std::string& window, const std::string& id, const std::string& entry);
int menu(const std::string& window, const std::string& command);
int key(const std::string& window, const std::vector<std::string>& keys);
int wait(const std::string& window, const std::string& id, const std::string& pattern, double timeoutSeconds);
int msgbox(const std::string& answer, double waitSeconds);

}  // namespace zvui
