#include "wizard_globals.h"

#include "wizard_state.h"

namespace zz {

WizardState& wizard() {
    static WizardState& state = *new WizardState();
    return state;
}

dialup& installer() {
    static dialup& object = *new dialup();
    return object;
}

CdpdAccount& currentAccount() {
    static CdpdAccount& record = *new CdpdAccount();
    return record;
}

CdpdAccount& savedAccount() {
    static CdpdAccount& record = *new CdpdAccount();
    return record;
}

NamRecord& currentNam() {
    static NamRecord& record = *new NamRecord();
    return record;
}

NamRecord& savedNam() {
    static NamRecord& record = *new NamRecord();
    return record;
}

CdpdCommandGroup& cdpdChannel() {
    static CdpdCommandGroup& group = *new CdpdCommandGroup(ChannelBuild::Zurazed);
    return group;
}

MdmAtCmd& cscChannel() {
    static MdmAtCmd& channel = *new MdmAtCmd(ChannelBuild::Zurazed);
    return channel;
}

}  // namespace zz

#include <new>

namespace zz {

void resetWizardState() {
    WizardState& state = wizard();
    state.~WizardState();
    new (&state) WizardState();
}

}  // namespace zz
