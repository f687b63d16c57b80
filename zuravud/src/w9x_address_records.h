// The eleven address records the library carries, already in their stored (scrambled) form.
// Layout: zuravud/address_record.h.
#pragma once

#include "zuravud/address_record.h"

namespace zuravud {

enum class AddressRecordKind {
    Rovederir,
    Kt40Script, Kt40Ppp,
    Kt50Script, Kt50Ppp,
    Rv60Script, Rv60Ppp,
    Rv70Script, Rv70Ppp,
    Rv80Script, Rv80Ppp,
};

const AddressRecord& addressRecord(AddressRecordKind kind);

}  // namespace zuravud
