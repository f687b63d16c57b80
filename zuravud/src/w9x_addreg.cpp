// Windows 9x profiles: the "HKR" entries of the model's AddReg sections, written into the
// driver key (or the subkey they name).
//
//   [Install section]            AddReg=Section1, Section2
//   [Section1]                   HKR, subkey, value name, flags, data
//                                flags 0 (or empty): string data ("text", doubled quotes and
//                                percents stand for one); flags 1: hex bytes "01,ff"
#include <cstdio>
#include <cstring>

#include "inf_text.h"
#include "regutil.h"
#include "text_util.h"
#include "w9x_profile_keys.h"
#include "win32.h"
#include "zuravud/w9xmdm.h"

using namespace zuravud;

namespace {

// The end of the value-name field: the next comma outside double quotes, or nullptr.
char* endOfValueName(char* text) {
    bool quoted = false;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == '"') quoted = !quoted;
        if (*p == ',' && !quoted) return p;
    }
    return nullptr;
}

bool flagsField(const char* text, int& flags) {
    char field[kInfLineSize];
    copyText(field, sizeof field, text);
    TrimBlanks(field);
    flags = field[0] == '\0' ? 0 : parseDecimal(field);
    return flags == 0 || flags == 1;
}

}  // namespace

void w9xmdm::InfAddReg(int slot, int driverNumber) {
    if (!InfFindSection(m_inf, m_modelSection[slot])) return;
    while (InfReadLine(m_inf, m_line)) {
        InfCleanLine(m_line);
        if (m_line[0] == '[') return;
        char* equals = std::strchr(m_line, '=');
        if (!equals) continue;
        *equals = '\0';
        if (std::strcmp(m_line, "AddReg") != 0) continue;

        m_addRegCount = 0;
        char* field = equals + 1;
        while (field && m_addRegCount < kTableEntries) {
            char* comma = std::strchr(field, ',');
            if (comma) *comma = '\0';
            copyText(m_addReg[m_addRegCount], kTextSize, field);
            RemoveBlanks(m_addReg[m_addRegCount]);
            if (m_addReg[m_addRegCount][0] != '\0') ++m_addRegCount;
            field = comma ? comma + 1 : nullptr;
        }
        for (int i = 0; i < m_addRegCount; ++i) AddRegKeys(m_addReg[i], driverNumber);
        return;
    }
}

bool w9xmdm::AddRegKeys(const char* section, int driverNumber) {
    if (!InfFindSection(m_inf, section)) return false;
    while (InfReadLine(m_inf, m_line)) {
        InfCleanLine(m_line);
        if (m_line[0] == '[') break;
        // HKR , subkey , value name , flags , data
        char* comma1 = std::strchr(m_line, ',');
        if (!comma1) continue;
        *comma1 = '\0';
        if (std::strcmp(m_line, "HKR") != 0) continue;
        char* subKey = comma1 + 1;
        char* comma2 = std::strchr(subKey, ',');
        if (!comma2) continue;
        *comma2 = '\0';
        char* valueName = comma2 + 1;
        char* comma3 = endOfValueName(valueName);
        if (!comma3) continue;
        *comma3 = '\0';
        char* flagsText = comma3 + 1;
        char* comma4 = std::strchr(flagsText, ',');
        if (!comma4) continue;
        *comma4 = '\0';
        int flags = 0;
        if (!flagsField(flagsText, flags)) continue;

        char subKeyText[kTextSize];
        char nameText[kTextSize];
        char dataText[kTextSize];
        copyText(subKeyText, sizeof subKeyText, subKey);
        copyText(nameText, sizeof nameText, valueName);
        copyText(dataText, sizeof dataText, comma4 + 1);
        SetModemSubKeyValue(driverNumber, subKeyText, nameText, flags, dataText);
    }
    return true;
}

bool w9xmdm::SetModemSubKeyValue(int driverNumber, char* subKey, char* valueName, int binary, char* data) {
    TrimBlanks(subKey);
    char path[kTextSize * 2];
    std::snprintf(path, sizeof path, kDriverKeyFormat, driverNumber);
    if (subKey[0] != '\0') {
        appendText(path, sizeof path, "\\");
        appendText(path, sizeof path, subKey);
    }
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, path, &key, true)) return false;
    if (binary == 0) {
        StripQuotes(valueName);
        RemoveBlanks(valueName);
        TrimBlanks(data);
        StripQuotes(data);
        UnescapeDoubled(data);
        regutil::SetStringValue(key, valueName, data, static_cast<DWORD>(std::strlen(data) + 1));
    } else {
        StripQuotes(valueName);
        TrimBlanks(valueName);
        BYTE bytes[kTextSize];
        int count = kTextSize;
        GetHexData(data, bytes, &count);
        regutil::SetBinaryValue(key, valueName, bytes, static_cast<DWORD>(count));
    }
    regutil::CloseKey(key);
    return true;
}

void w9xmdm::GetHexData(const char* data, BYTE* out, int* count) {
    char text[kTextSize];
    copyText(text, sizeof text, data);
    if (char* comment = std::strchr(text, ';')) *comment = '\0';
    int limit = (*count < kTextSize) ? *count : kTextSize;
    int written = 0;
    char* field = text;
    while (field && written < limit) {
        char* comma = std::strchr(field, ',');
        if (comma) *comma = '\0';
        out[written++] = static_cast<BYTE>(ParseHexByte(field) & 0xff);
        field = comma ? comma + 1 : nullptr;
    }
    *count = written;
}
