// The registered resource tables of the process and look-ups in them.
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "win32.h"
#include "zv/resources.h"

namespace zv::rc {
namespace {

std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<const Module*>& modules() {
    static auto* m = new std::vector<const Module*>;
    return *m;
}

bool equalNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// Resource names compare without regard to case, as on Win32; "#123" names the number 123.
template <class T>
bool matches(const T& resource, const char* name) {
    if (IS_INTRESOURCE(name)) return !resource.name && resource.id == static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
    if (name[0] == '#') return !resource.name && std::to_string(resource.id) == name + 1;
    return resource.name && equalNoCase(resource.name, name);
}

template <class T, class Getter>
const T* find(const char* name, Getter getter) {
    if (!name) return nullptr;
    std::lock_guard lock(mutex());
    for (auto it = modules().rbegin(); it != modules().rend(); ++it) {
        auto [items, count] = getter(**it);
        for (size_t i = 0; i < count; ++i)
            if (matches(items[i], name)) return &items[i];
    }
    return nullptr;
}

}  // namespace

void registerModule(const Module* module) {
    std::lock_guard lock(mutex());
    modules().push_back(module);
}

const StringResource* findString(unsigned id) {
    std::lock_guard lock(mutex());
    for (auto it = modules().rbegin(); it != modules().rend(); ++it)
        for (size_t i = 0; i < (*it)->stringCount; ++i)
            if ((*it)->strings[i].id == id) return &(*it)->strings[i];
    return nullptr;
}

const DialogTemplate* findDialog(const char* name) {
    return find<DialogTemplate>(name, [](const Module& m) { return std::pair{m.dialogs, m.dialogCount}; });
}
const MenuTemplate* findMenu(const char* name) {
    return find<MenuTemplate>(name, [](const Module& m) { return std::pair{m.menus, m.menuCount}; });
}
const AcceleratorTemplate* findAccelerators(const char* name) {
    return find<AcceleratorTemplate>(name, [](const Module& m) { return std::pair{m.accelerators, m.acceleratorCount}; });
}
const ImageResource* findImage(const char* name, ImageKind kind) {
    if (!name) return nullptr;
    std::lock_guard lock(mutex());
    for (auto it = modules().rbegin(); it != modules().rend(); ++it)
        for (size_t i = 0; i < (*it)->imageCount; ++i)
            if ((*it)->images[i].kind == kind && matches((*it)->images[i], name)) return &(*it)->images[i];
    return nullptr;
}

}  // namespace zv::rc
