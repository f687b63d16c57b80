#include "modemlink/nam_record.h"

#include <cstring>

namespace {

bool validNam(int nam) { return nam >= 1 && nam <= NamRecord::kNamCount; }

}  // namespace

void NamRecord::setEsn(const char* text) {
    std::memset(esn, 0, sizeof esn);
    if (text) std::strncpy(esn, text, sizeof esn - 1);
}

const char* NamRecord::phone(int nam) const { return validNam(nam) ? nams[nam - 1].phone : nullptr; }

int NamRecord::setPhone(int nam, const char* text) {
    if (!validNam(nam)) return 0;
    char* field = nams[nam - 1].phone;
    std::memset(field, 0, kPhoneSize);
    if (text) std::strncpy(field, text, kPhoneSize - 1);
    return 1;
}

int32_t NamRecord::systemId(int nam) const { return validNam(nam) ? nams[nam - 1].systemId : 0; }

int NamRecord::setSystemId(int nam, int32_t value) {
    if (!validNam(nam)) return 0;
    nams[nam - 1].systemId = value;
    return 1;
}

int32_t NamRecord::side(int nam) const { return validNam(nam) ? nams[nam - 1].side : 0; }

int NamRecord::setSide(int nam, int32_t value) {
    if (!validNam(nam)) return 0;
    nams[nam - 1].side = value;
    return 1;
}
