// Files in the NT system directory's "\Ras": the phonebook and the CDPD dial scripts.
#pragma once

namespace zuravud {

constexpr const char* kPhonebookFile = "\\Ras\\RasPhone.pbk";
constexpr const char* kCdpdScriptFile = "\\Ras\\Zivezir.scp";
constexpr const char* kVurudadScriptFile = "\\Ras\\Vurudad.scp";
constexpr const char* kNewPhonebookSuffix = ".nrv";
constexpr const char* kRasDirectory = "\\Ras\\";
constexpr const char* kPhonebookName = "Rasphone.pbk";
constexpr const char* kNewPhonebookName = "Rasphone.pbk.nrv";
constexpr const char* kBackupPhonebookName = "Rasphone.bak";

// The system directory followed by `file` (18 bytes are reserved for the file name and the
// terminator); the empty text when that does not fit into `size` bytes.
void rasFilePath(char* out, int size, const char* file);

}  // namespace zuravud
