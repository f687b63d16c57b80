#include "ras_paths.h"

#include <cstring>

#include "text_util.h"
#include "win32.h"

namespace zuravud {

void rasFilePath(char* out, int size, const char* file) {
    if (!out || size <= 0) return;
    out[0] = '\0';
    char system[MAX_PATH] = "";
    UINT length = GetSystemDirectoryA(system, sizeof system);
    if (length == 0 || length >= sizeof system) return;
    if (size - 18 < static_cast<int>(length)) return;
    copyText(out, static_cast<size_t>(size), system);
    appendText(out, static_cast<size_t>(size), file);
}

}  // namespace zuravud
