// What the setup pages refuse, with their messages, and the carrier lists that fill fields.
#include <gtest/gtest.h>

#include "wizard_flow.h"
#include "wizard_session.h"

namespace wiztest {
namespace {

const char kInvalidNei[] = "Invalid NEI address.";
const char kInvalidDns[] = "Invalid DNS address.";
const char kInvalidNam[] = "Invalid NAM.  The Number Assignment Module (NAM) must be a 10 digit phone number.";
const char kInvalidSystemId[] = "Invalid system ID.";

// No message box opens within a short while.
bool noMessageBox(WizardSession& session) {
    auto box = session.waitForMessageBox(400);
    if (box) ADD_FAILURE() << "another message box: " << (*box)["text"].asString();
    return !box.has_value();
}

class CdpdFields : public ::testing::Test {
protected:
    void SetUp() override {
        unmapHostComPorts(session_);
        session_.startModem("KT40");
        session_.startWizard();
        ASSERT_TRUE(session_.waitForWizardWindow());
        ASSERT_EQ(search(session_, "KT40", "COM3", {.ppp = false}).page, kCdpdSetupPage);
    }
    WizardSession session_{SessionOptions{zv::OsFlavour::Win98}};
};

TEST_F(CdpdFields, RefusedAddressesKeepThePage) {
    struct Row {
        const char* nei;
        const char* dns;
        int button;
        const char* message;
    };
    const Row rows[] = {
        {"0.1.2.3", "", 121, kInvalidNei},           {"225.1.1.1", "", 122, kInvalidNei},
        {"10.1.1.0", "", 121, kInvalidNei},          {"10.1.1.255", "", 120, kInvalidNei},
        {"10.1.1", "", 121, kInvalidNei},            {"10.-1.1.1", "", 122, kInvalidNei},
        {"10.0.0.1", "300.1.1.1", 121, kInvalidDns}, {"10.0.0.1", "10.1.1", 120, kInvalidDns},
        {"0.0.0.1", "300.1.1.1", 121, kInvalidNei},   // both invalid: only the NEI is named
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.nei) + " / " + row.dns + " / " + std::to_string(row.button));
        session_.type(1016, row.nei);
        session_.type(1018, row.dns);
        session_.click(row.button);
        EXPECT_EQ(session_.answerNextMessageBox(), row.message);
        EXPECT_TRUE(noMessageBox(session_));
        EXPECT_EQ(currentPage(session_), kCdpdSetupPage);
    }
    EXPECT_EQ(session_.modemState()["nei1"], "0.0.0.0");   // nothing was written
}

TEST_F(CdpdFields, ExtraPartsAreIgnoredAndEmptyFieldsAccepted) {
    session_.type(1016, "10.1.1.1.9");
    session_.type(1018, "");
    session_.click(121);
    ASSERT_TRUE(session_.waitForWizardEnd());
    EXPECT_EQ(session_.modemState()["nei1"], "10.1.1.1");
}

TEST_F(CdpdFields, FinishWithUnchangedValuesWritesNothing) {
    session_.click(121);
    ASSERT_TRUE(session_.waitForWizardEnd());
    EXPECT_EQ(session_.modemTranscript().find("AT+WPNEI="), std::string::npos);
}

TEST_F(CdpdFields, TheCarrierListFillsTheDnsAndTheSide) {
    auto list = session_.control(1017);
    ASSERT_TRUE(list);
    ASSERT_GE((*list)["items"].items.size(), 3u);
    EXPECT_EQ((*list)["items"][0].asString(), "<Click here for a list of CDPD carriers.>");
    EXPECT_EQ((*list)["items"][1].asString(), "Carrier not listed.");
    EXPECT_EQ((*list)["items"][2].asString(), "Cascade Wireless - 1-800-555-0142");
    session_.type(1018, "192.0.2.77");
    session_.select(1017, "Carrier not listed.");
    EXPECT_EQ(session_.text(1018), "192.0.2.77");
    session_.select(1017, "Northwind Cellular - 1-800-555-0177");
    EXPECT_EQ(session_.text(1018), "198.51.100.20");
    EXPECT_EQ(session_.text(1019), "B Preferred");
}

class CscFields : public ::testing::Test {
protected:
    void SetUp() override {
        unmapHostComPorts(session_);
        session_.startModem("KT45");
        session_.startWizard();
        ASSERT_TRUE(session_.waitForWizardWindow());
        ASSERT_EQ(search(session_, "KT45", "COM3").page, kCscSetupPage);
    }
    WizardSession session_{SessionOptions{zv::OsFlavour::Win95}};
};

TEST_F(CscFields, RefusedNamsAndSystemIds) {
    struct Row {
        const char* nam;
        const char* systemId;
        int button;
        const char* message;
    };
    const Row rows[] = {
        {"555-123-4567", "26", 121, kInvalidNam}, {"555123456", "26", 121, kInvalidNam},
        {"", "26", 120, kInvalidNam},             {"5551234567", "0", 121, kInvalidSystemId},
        {"5551234567", "0", 120, kInvalidSystemId}, {"5551234567", "65536", 121, kInvalidSystemId},
        {"5551234567", "40000", 120, kInvalidSystemId},   // going back allows 1 to 32767 only
        {"5551234567", "", 121, kInvalidSystemId},
        {"5551234567", "12abc", 121, kInvalidSystemId},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.nam) + " / " + row.systemId + " / " + std::to_string(row.button));
        session_.type(1075, row.nam);
        session_.type(1076, row.systemId);
        session_.click(row.button);
        EXPECT_EQ(session_.answerNextMessageBox(), row.message);
        EXPECT_TRUE(noMessageBox(session_));
        EXPECT_EQ(currentPage(session_), kCscSetupPage);
    }
    EXPECT_EQ(session_.modemState()["nam1.phone"], "0000000000");   // nothing was written
}

TEST_F(CscFields, ForwardAcceptsSystemId40000) {
    session_.type(1075, "5551234567");
    session_.type(1076, "40000");
    session_.click(121);
    ASSERT_TRUE(session_.waitForWizardEnd());
    EXPECT_EQ(session_.modemState()["nam1.sid"], "40000");
}

TEST_F(CscFields, BackWithValidValuesKeepsThemForTheNextVisit) {
    session_.type(1075, "5551234567");
    session_.type(1076, "177");
    session_.select(1094, "Summit PCS - 1-866-555-0111");   // system ID 30, side B Only
    EXPECT_EQ(session_.text(1076), "30");
    EXPECT_EQ(session_.text(1077), "B Only");
    auto sides = session_.control(1077);
    ASSERT_TRUE(sides);
    EXPECT_EQ((*sides)["items"].items.size(), 4u);   // "Home Only" is for the Rovederir 50
    // A CSC-only model passes the mode choice on the way back.
    session_.click(120);
    ASSERT_TRUE(waitForPage(session_, kModemPage));
    // Nothing was written going back.
    EXPECT_EQ(session_.modemState()["nam1.phone"], "0000000000");
}

}  // namespace
}  // namespace wiztest
