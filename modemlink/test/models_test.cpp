// Modem models, their registry codes and list names, window classes and the detection messages.
#include <gtest/gtest.h>

#include "modemlink/modem_messages.h"
#include "modemlink/modem_type.h"
#include "modemlink/program_windows.h"
#include "modemlink/settings_keys.h"

namespace {

struct ModelCase {
    MODEM_TYPE type;
    int value;
    const char* code;
    const char* listName;
    const char* titleName;
    const char* modelLine;
};

static const ModelCase kModelCases[] = {
    {MODEM_ZC40, 1, "ZC40", nullptr, "ZC40", "Diduvav Ura. Rovederir"},
    {MODEM_ZC50, 2, "ZC50", "Rovederir 50", "Rovederir 50", "Diduvav Ura. Rovederir"},
    {MODEM_KT40, 3, "KT40", "KT40", "KT40", "Diduvav Ura. KT40"},
    {MODEM_KT45, 4, "KT45", "KT45", "KT45", "Diduvav Ura. KT50"},
    {MODEM_KT50, 5, "KT50", "KT50", "KT50", "Diduvav Ura. KT50"},
    {MODEM_RV60, 6, "RV60", "RV60", "RV60", "Diduvav Ura. RV60"},
    {MODEM_RV70, 7, "RV70", "RV70", "RV70", "Diduvav Ura. RV70"},
    {MODEM_RV80, 8, "RV80", "RV80", "RV80", "Diduvav Ura. RV80"},
};

TEST(ModemType, TableOfModels) {
    static_assert(sizeof(MODEM_TYPE) == 4);
    for (const ModelCase& c : kModelCases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value);
        EXPECT_STREQ(registryCodeOf(c.type), c.code);
        EXPECT_EQ(modemTypeFromRegistryCode(c.code), c.type);
        if (c.listName) {
            EXPECT_STREQ(listNameOf(c.type), c.listName);
            EXPECT_EQ(modemTypeFromListName(c.listName), c.type);
        } else {
            EXPECT_EQ(listNameOf(c.type), nullptr);
        }
        EXPECT_STREQ(titleNameOf(c.type), c.titleName);
        EXPECT_STREQ(expectedModelLineOf(c.type), c.modelLine);
    }
}

struct CodeCase {
    const char* text;
    MODEM_TYPE fromRegistry;
    MODEM_TYPE fromList;
};

TEST(ModemType, RegistryCodesCompareExactlyListNamesIgnoreCase) {
    static const CodeCase cases[] = {
        {"kt50", MODEM_KT40, MODEM_KT50},
        {"Kt50", MODEM_KT40, MODEM_KT50},
        {"rovederir 50", MODEM_KT40, MODEM_ZC50},
        {"ZC40", MODEM_ZC40, MODEM_KT40},   // ZC40 is not in the list
        {"zc40", MODEM_KT40, MODEM_KT40},
        {"", MODEM_KT40, MODEM_KT40},
        {"KT50 ", MODEM_KT40, MODEM_KT40},
        {"RV60", MODEM_RV60, MODEM_RV60},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(modemTypeFromRegistryCode(c.text), c.fromRegistry) << c.text;
        EXPECT_EQ(modemTypeFromListName(c.text), c.fromList) << c.text;
    }
    EXPECT_EQ(modemTypeFromRegistryCode(nullptr), MODEM_KT40);
    EXPECT_EQ(modemTypeFromListName(nullptr), MODEM_KT40);
}

TEST(ModemType, OutOfRangeValues) {
    for (int value : {0, 9, -1}) {
        MODEM_TYPE t = static_cast<MODEM_TYPE>(value);
        EXPECT_FALSE(isValidModemType(value));
        EXPECT_STREQ(registryCodeOf(t), "");
        EXPECT_EQ(listNameOf(t), nullptr);
        EXPECT_STREQ(expectedModelLineOf(t), "");
    }
}

TEST(ModemType, Services) {
    EXPECT_FALSE(hasCircuitSwitchedService(MODEM_KT40));
    EXPECT_FALSE(hasCircuitSwitchedService(MODEM_RV70));
    EXPECT_TRUE(hasCircuitSwitchedService(MODEM_KT45));
    EXPECT_FALSE(hasCdpdService(MODEM_KT45));
    EXPECT_TRUE(hasCdpdService(MODEM_RV70));
    for (const ModelCase& c : kModelCases)
        EXPECT_EQ(offersExitToWireline(c.type), c.type == MODEM_ZC50 || c.type == MODEM_RV60 || c.type == MODEM_RV80);
}

TEST(ProgramWindows, ClassesTitlesAndStartRules) {
    EXPECT_STREQ(programWindowOf(SuiteProgram::Zurazed).className, "Zurazed");
    EXPECT_EQ(programWindowOf(SuiteProgram::Zurazed).classStringId, 11001);
    EXPECT_STREQ(programWindowOf(SuiteProgram::Toolkit).className, "Toolkit");
    EXPECT_EQ(windowTitleOf(SuiteProgram::Toolkit, MODEM_RV60), "Toolkit ");
    EXPECT_STREQ(programWindowOf(SuiteProgram::Zededar).className, "ZEDEDAR300");
    EXPECT_STREQ(programWindowOf(SuiteProgram::Vedazad32).className, "CSC application");
    EXPECT_EQ(windowTitleOf(SuiteProgram::Zededar, MODEM_ZC50), "Rovederir 50 CDPD Zededar");
    EXPECT_EQ(windowTitleOf(SuiteProgram::Vedazad32, MODEM_KT50), "KT50 CSC Zededar");

    const SuiteProgram all[] = {SuiteProgram::Zurazed, SuiteProgram::Toolkit, SuiteProgram::Zededar,
                                SuiteProgram::Vedazad32};
    for (SuiteProgram starting : all) {
        for (SuiteProgram running : all) {
            StartRule rule = startRuleOf(starting, running);
            if (starting == running) {
                EXPECT_EQ(rule.action, StartAction::BringToFrontAndExit);
            } else if (starting == SuiteProgram::Zededar && running == SuiteProgram::Vedazad32) {
                EXPECT_EQ(rule.action, StartAction::AskToClose);
                EXPECT_EQ(rule.closeWaitMs, 3000u);
            } else if (starting == SuiteProgram::Vedazad32 && running == SuiteProgram::Zededar) {
                EXPECT_EQ(rule.action, StartAction::AskToClose);
                EXPECT_EQ(rule.closeWaitMs, 1000u);
            } else {
                EXPECT_EQ(rule.action, StartAction::Refuse);
            }
        }
    }
}

TEST(SettingsKeys, TreeUnderOneRoot) {
    EXPECT_STREQ(mdm::kZurazedKey, "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed");
    EXPECT_STREQ(mdm::kZededar2Key, "Software\\Diduvav Ura\\Zededar 4-2\\Zededar2");
    EXPECT_STREQ(mdm::kToolkitKey, "Software\\Diduvav Ura\\Zededar 4-2\\Toolkit");
    EXPECT_STREQ(mdm::kCellMonKey, "Software\\Diduvav Ura\\Zededar 4-2\\CellMon");
}

TEST(ModemMessages, PlaceholdersFilledWithThePort) {
    EXPECT_EQ(formatModemMessage(11497, "COM3"), " Opening COM3...");
    EXPECT_EQ(formatModemMessage(11501, "COM7"), " The specified device is not connected to COM7.");
    EXPECT_EQ(formatModemMessage(11454, "COM2"),
              "The modem specified is not the same as the modem found on COM2.  Please make sure that the modem "
              "chosen above is attached to COM2.");
    EXPECT_EQ(formatModemMessage(11502), " Modem found.");
    EXPECT_EQ(formatModemMessage(12345, "x"), "");
    EXPECT_EQ(modemMessageText(12345), nullptr);
    EXPECT_STREQ(modemMessageText(11455), "Zurazed was unable to set the modem to CDPD mode.  Please run Zurazed again.");
}

}  // namespace
