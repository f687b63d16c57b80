// Windows 9x profiles: reading the maker's INF file into the manufacturer and model tables.
#include <cstring>

#include "inf_text.h"
#include "text_util.h"
#include "win32.h"
#include "zuravud/w9xmdm.h"
#include "zv/file_streams.h"

using namespace zuravud;

w9xmdm::w9xmdm()
    : m_mfgCount(0), m_modelCount(0), m_modelMfg{}, m_installedCount(0), m_installedNum{}, m_addRegCount(0),
      m_line{}, m_mfgKey{}, m_mfgSection{}, m_modelKey{}, m_modelSection{}, m_modelHwId{}, m_modelCompatId{},
      m_instHwId{}, m_instMfg{}, m_instDesc{}, m_instDriver{}, m_instAttachedTo{}, m_instDriverDesc{},
      m_infPath{}, m_addReg{}, m_inf(nullptr) {}

w9xmdm::~w9xmdm() = default;

bool w9xmdm::w9xCreateModem(const char* infFile, const char* modelName, const char* comPort,
                            unsigned long baudRate) {
    char path[kTextSize * 2] = "";
    char windows[249] = "";
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length == 0 || length >= sizeof windows) windows[0] = '\0';
    copyText(path, sizeof path, windows);
    appendText(path, sizeof path, "\\Inf\\");
    appendText(path, sizeof path, infFile ? infFile : "");
    m_inf = zv::openFile(path, "r");
    if (!m_inf) return false;
    // What the profile records as its INF: the file it was installed from.
    copyText(m_infPath, sizeof m_infPath, infFile);

    m_mfgCount = FindManufacturer();
    m_modelCount = FindModems();
    FindInstalledModems();
    CreateThisModem(modelName, comPort, baudRate);

    std::fclose(m_inf);
    m_inf = nullptr;
    return true;
}

int w9xmdm::FindManufacturer() {
    if (!InfFindSection(m_inf, "Manufacturer")) return 0;
    int count = 0;
    while (count < kTableEntries && InfReadLine(m_inf, m_line)) {
        InfCleanLine(m_line);
        if (m_line[0] == '[') break;
        char* equals = std::strchr(m_line, '=');
        if (!equals) continue;
        *equals = '\0';
        copyText(m_mfgKey[count], kTextSize, m_line);
        StripPercents(m_mfgKey[count]);
        copyText(m_mfgSection[count], kTextSize, equals + 1);
        RemoveBlanks(m_mfgSection[count]);
        ++count;
    }
    return count;
}

int w9xmdm::FindModems() {
    int count = 0;
    for (int mfg = 0; mfg < m_mfgCount && count < kTableEntries; ++mfg) {
        if (!InfFindSection(m_inf, m_mfgSection[mfg])) continue;
        while (count < kTableEntries && InfReadLine(m_inf, m_line)) {
            InfCleanLine(m_line);
            if (m_line[0] == '[') break;
            char* equals = std::strchr(m_line, '=');
            if (!equals) continue;
            *equals = '\0';
            copyText(m_modelKey[count], kTextSize, m_line);
            StripPercents(m_modelKey[count]);

            // install section, hardware id, and everything after the second comma
            char* fields = equals + 1;
            char* comma1 = std::strchr(fields, ',');
            char* comma2 = comma1 ? std::strchr(comma1 + 1, ',') : nullptr;
            if (comma1) *comma1 = '\0';
            if (comma2) *comma2 = '\0';
            copyText(m_modelSection[count], kTextSize, fields);
            copyText(m_modelHwId[count], kTextSize, comma1 ? comma1 + 1 : "");
            copyText(m_modelCompatId[count], kTextSize, comma2 ? comma2 + 1 : "");
            RemoveBlanks(m_modelSection[count]);
            RemoveBlanks(m_modelHwId[count]);
            RemoveBlanks(m_modelCompatId[count]);
            m_modelMfg[count] = mfg;

            // PC-card models are installed by the system when the card is inserted.
            if (std::strncmp(m_modelHwId[count], "PCMCIA\\", 7) == 0) continue;
            ++count;
        }
    }
    return count;
}

void w9xmdm::SlotNames(int slot, char* mfgName, char* modelName) {
    mfgName[0] = '\0';
    modelName[0] = '\0';
    InfGetString(m_inf, m_mfgKey[m_modelMfg[slot]], mfgName);
    InfGetString(m_inf, m_modelKey[slot], modelName);
}
