#include "w9x_address_records.h"

namespace zuravud {
namespace {

using ar = AddressRecordFields;
constexpr uint32_t kPpp = address_record::kFramingPpp;
constexpr uint32_t kSerial = address_record::kFramingSerial;

// Each connection dials through the model's CDPD modem (its 9x modem name).
constexpr AddressRecord kRecords[] = {
    encodeAddressRecord(ar{kSerial, 57600, true, true, false, "Zaverav Rovederir CDPD", "", ""}),
    encodeAddressRecord(ar{kSerial, 19200, false, true, false, "Zaverav KT40 CDPD", "", ""}),
    encodeAddressRecord(ar{kPpp, 19200, false, false, false, "Zaverav KT40 CDPD", "", ""}),
    encodeAddressRecord(ar{kSerial, 19200, false, true, false, "Zaverav KT50 CDPD", "", ""}),
    encodeAddressRecord(ar{kPpp, 19200, false, false, false, "Zaverav KT50 CDPD", "", ""}),
    encodeAddressRecord(ar{kSerial, 19200, false, true, false, "Zaverav RV60 CDPD", "", ""}),
    encodeAddressRecord(ar{kPpp, 19200, false, false, false, "Zaverav RV60 CDPD", "", ""}),
    encodeAddressRecord(ar{kSerial, 19200, false, true, false, "Zaverav RV7X CDPD", "", ""}),
    encodeAddressRecord(ar{kPpp, 19200, false, false, false, "Zaverav RV7X CDPD", "", ""}),
    encodeAddressRecord(ar{kSerial, 19200, false, true, false, "Zaverav RV80 CDPD", "", ""}),
    encodeAddressRecord(ar{kPpp, 19200, false, false, false, "Zaverav RV80 CDPD", "", ""}),
};

}  // namespace

const AddressRecord& addressRecord(AddressRecordKind kind) { return kRecords[static_cast<int>(kind)]; }

}  // namespace zuravud
