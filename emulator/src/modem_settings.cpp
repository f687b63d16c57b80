#include "modem_settings.h"

namespace modemsim {

ModemSettings factorySettings(const ModelInfo& model) {
    ModemSettings settings;
    settings.model = std::string(model.code);
    settings.esn = std::string(model.factoryEsn);
    settings.eid = std::string(model.factoryEid);
    for (NamSettings& nam : settings.nams) {
        nam.phone = "0000000000";  // an unprogrammed NAM
        nam.systemId = 0;
        nam.side = 2;  // A Preferred
    }
    settings.reg46 = model.factoryMode;
    return settings;
}

}  // namespace modemsim
