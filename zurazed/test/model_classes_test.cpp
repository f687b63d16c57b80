// What the wizard sets up for each model, and the dial-up entry it names.
#include <gtest/gtest.h>

#include "modem_installation.h"
#include "wizard_state.h"

namespace {

struct ModelRow {
    MODEM_TYPE type;
    int setupMode;
    bool cdpdOnly;
    bool cscOnly;
    const char* entry;
};

TEST(ModelClasses, EveryModel) {
    const ModelRow rows[] = {
        {MODEM_ZC40, zz::kSetupBoth, false, false, "ZededarCDPD"},
        {MODEM_ZC50, zz::kSetupBoth, false, false, "RovederirCDPD"},
        {MODEM_KT40, zz::kSetupCdpdOnly, true, false, "ZededarCDPD"},
        {MODEM_KT45, zz::kSetupCscOnly, false, true, "ZededarCDPD"},
        {MODEM_KT50, zz::kSetupBoth, false, false, "ZededarCDPD"},
        {MODEM_RV60, zz::kSetupBoth, false, false, "ZededarCDPD"},
        {MODEM_RV70, zz::kSetupCdpdOnly, true, false, "ZededarCDPD"},
        {MODEM_RV80, zz::kSetupBoth, false, false, "ZededarCDPD"},
    };
    for (const ModelRow& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        zz::ModelClass modelClass = zz::classOfModel(row.type);
        EXPECT_EQ(modelClass.setupMode, row.setupMode);
        EXPECT_EQ(modelClass.cdpdOnly, row.cdpdOnly);
        EXPECT_EQ(modelClass.cscOnly, row.cscOnly);
        EXPECT_STREQ(zz::connectoidNameOf(row.type), row.entry);
    }
}

TEST(ModelClasses, ClassifyingSetsTheStateFromTheChosenModel) {
    zz::resetWizardState();
    zz::WizardState& state = zz::wizard();
    state.modemType = MODEM_KT45;
    zz::classifyModel();
    EXPECT_EQ(state.setupMode, zz::kSetupCscOnly);
    EXPECT_TRUE(state.cscOnlyModel);
    EXPECT_FALSE(state.cdpdOnlyModel);
    state.modemType = MODEM_RV70;
    zz::classifyModel();
    EXPECT_EQ(state.setupMode, zz::kSetupCdpdOnly);
    EXPECT_TRUE(state.cdpdOnlyModel);
    EXPECT_FALSE(state.cscOnlyModel);
    zz::resetWizardState();
}

}  // namespace
