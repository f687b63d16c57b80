#include "modemlink/status_requests.h"

#include <cstring>

StatusRequest BuildReportsRequest(bool on) {
    const BYTE payload[1] = {static_cast<BYTE>(on ? 1 : 0)};
    return BuildSet(MOB_REPORTS, payload, sizeof payload);
}

StatusRequest BuildExitToWireline() {
    const BYTE payload[1] = {kModeWirelineValue};
    return BuildSet(MOB_MODE, payload, sizeof payload);
}

StatusRequest BuildRegistrationRequest(bool on) {
    BYTE payload[kSnStatePayload] = {};
    payload[4] = on ? 1 : 0;   // NEI (bytes 0-3) and the rest stay 0
    return BuildSet(MOB_SN_STATE, payload, sizeof payload);
}

StatusRequest BuildAutoRegRequest(bool on) {
    BYTE payload[kAutoRegPayload] = {};
    PutU32(payload, on ? 1 : 0);
    return BuildSet(MOB_AUTO_REG, payload, sizeof payload);
}

StatusRequest BuildChannelLock(WORD channel, bool lock) {
    BYTE payload[kRrmStatePayload] = {};
    PutU16(payload, channel);
    payload[4] = lock ? 1 : 0;
    return BuildSet(MOB_RRM_STATE, payload, sizeof payload);
}

StatusRequest BuildChannelRelease() { return BuildChannelLock(0, false); }

StatusRequest BuildNeiListSet(const DWORD nei[4]) {
    BYTE payload[kNeiListPayload] = {};
    for (int i = 0; i < 4; ++i) PutU32(payload + 4 * i, nei[i]);
    return BuildSet(MOB_NEI_LIST, payload, sizeof payload);
}

StatusRequest BuildAccountSet(BYTE activeAccount, BYTE autoReg) {
    const BYTE payload[kAccountPayload] = {activeAccount, autoReg};
    return BuildSet(MOB_ACCOUNT, payload, sizeof payload);
}

StatusRequest BuildPowerCfgSet(const BYTE asRead[kPowerCfgPayload], WORD sleepSeconds) {
    BYTE payload[kPowerCfgPayload];
    std::memcpy(payload, asRead, sizeof payload);
    PutU16(payload + 2, sleepSeconds);
    return BuildSet(MOB_POWER_CFG, payload, sizeof payload);
}

StatusRequest BuildRemoteCfgSet(WORD port, BYTE mode) {
    BYTE payload[kRemoteCfgPayload] = {};
    PutU16(payload, port);
    payload[2] = mode;
    return BuildSet(MOB_REMOTE_CFG, payload, sizeof payload);
}

StatusRequest BuildSpniListSet(const BYTE list[kSpniListPayload]) {
    return BuildSet(MOB_SPNI_LIST, list, kSpniListPayload);
}

StatusRequest BuildAcqPrefSet(BYTE side, BYTE spniListMode, BYTE kept) {
    const BYTE payload[kAcqPrefPayload] = {side, spniListMode, kept};
    return BuildSet(MOB_ACQ_PREF, payload, sizeof payload);
}
