// The dial over a fake port on a fake clock: what is written, what is reported, and how long each
// wait lasts, counted in read slices.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modem_dialler.h"
#include "temp_root.h"
#include "zv/clock.h"
#include "zv/fake_comm_port.h"

namespace {

using rasd::ModemDialler;

// A port whose reads fail after a number of good ones (a device that went away).
class VanishingPort : public zv::FakeCommPort {
public:
    explicit VanishingPort(int goodReads) : goodReads_(goodReads) {}
    BOOL read(void* buffer, DWORD size, DWORD* done) override {
        if (goodReads_-- <= 0) {
            if (done) *done = 0;
            SetLastError(ERROR_GEN_FAILURE);
            return FALSE;
        }
        return FakeCommPort::read(buffer, size, done);
    }

private:
    int goodReads_;
};

class DiallerTest : public ::testing::Test {
protected:
    void SetUp() override { zv::setClock(&clock); }
    void TearDown() override {
        zv::setClock(nullptr);
        if (handle) CloseHandle(handle);
    }
    HANDLE open(std::shared_ptr<zv::FakeCommPort> fake) {
        port = std::move(fake);
        handle = zv::insertHandle(port);
        return handle;
    }
    // A modem that answers "AT" with OK and a dial with `dialResult` after `silentReads` empty reads.
    void answerDials(const std::string& dialResult, int silentReads = 3) {
        port->onWrite = [=](zv::FakeCommPort& p, const std::string& written) {
            if (written == "AT\r") p.queueRead("AT\r\r\nOK\r\n");
            if (written.rfind("ATDT", 0) == 0) {
                p.queueRead(written);
                for (int i = 0; i < silentReads; ++i) p.queueRead("");
                p.queueRead("\r\n" + dialResult + "\r\n");
            }
            if (written == "+++") p.queueRead("\r\nOK\r\n");
            if (written == "ATH0\r") p.queueRead("ATH0\r\r\nOK\r\n");
        };
    }
    std::vector<RASCONNSTATE> states;
    ModemDialler::Progress progress = [this](RASCONNSTATE s) { states.push_back(s); };
    std::atomic<bool> cancel{false};
    zv::testing::TempRoot root;
    zv::FakeClock clock;
    std::shared_ptr<zv::FakeCommPort> port;
    HANDLE handle = nullptr;
};

TEST_F(DiallerTest, ConnectWakesTheModemDialsAndReportsTheStates) {
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    answerDials("CONNECT 19200");
    EXPECT_EQ(dialler.dial("1", 19200, progress, cancel), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(port->writes(), (std::vector<std::string>{"AT\r", "ATDT1\r"}));
    EXPECT_EQ(states, (std::vector<RASCONNSTATE>{RASCS_ConnectDevice, RASCS_DeviceConnected, RASCS_AllDevicesConnected,
                                                 RASCS_Authenticate, RASCS_Authenticated}));
    DCB dcb = port->dcb();
    EXPECT_EQ(dcb.BaudRate, 19200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    EXPECT_EQ(port->timeouts().ReadTotalTimeoutConstant, rasd::kSliceMs);
    // The three silent reads while the modem dialled were three slices.
    EXPECT_EQ(clock.sleeps(), (std::vector<uint64_t>{100, 100, 100}));
    auto events = port->events();
    EXPECT_NE(std::find(events.begin(), events.end(), "escape " + std::to_string(SETDTR)), events.end());
}

TEST_F(DiallerTest, DialResultsBecomeRasErrors) {
    struct Case {
        const char* result;
        DWORD error;
    };
    static const Case cases[] = {
        {"NO CARRIER", ERROR_NO_CARRIER}, {"3", ERROR_NO_CARRIER},          {"BUSY", ERROR_LINE_BUSY},
        {"NO DIALTONE", ERROR_NO_DIALTONE}, {"NO ANSWER", ERROR_NO_ANSWER}, {"ERROR", ERROR_FROM_DEVICE},
        {"OK", ERROR_FROM_DEVICE},        {"connect", ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
        answerDials(c.result);
        EXPECT_EQ(dialler.dial("5551234", 19200, nullptr, cancel), c.error);
        EXPECT_EQ(port->writes().back(), "ATDT5551234\r");
        CloseHandle(handle);
        handle = nullptr;
    }
}

TEST_F(DiallerTest, TheModemIsWokenUpToThreeTimes) {
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    int ats = 0;
    port->onWrite = [&](zv::FakeCommPort& p, const std::string& written) {
        if (written == "AT\r" && ++ats == 3) p.queueRead("OK\r\n");
        if (written == "ATDT1\r") p.queueRead("CONNECT\r\n");
    };
    EXPECT_EQ(dialler.dial("1", 19200, progress, cancel), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(port->writes(), (std::vector<std::string>{"AT\r", "AT\r", "AT\r", "ATDT1\r"}));
    // Two unanswered "AT" of kWakeWaitMs each, in slices.
    EXPECT_EQ(clock.sleeps().size(), 2 * rasd::kWakeWaitMs / rasd::kSliceMs);
}

TEST_F(DiallerTest, ASilentModemFailsAfterThreeWakeAttempts) {
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    EXPECT_EQ(dialler.dial("1", 19200, progress, cancel), static_cast<DWORD>(ERROR_PORT_OR_DEVICE));
    EXPECT_EQ(port->writes(), (std::vector<std::string>{"AT\r", "AT\r", "AT\r"}));
    EXPECT_EQ(clock.sleeps().size(), 3 * rasd::kWakeWaitMs / rasd::kSliceMs);
    EXPECT_EQ(states, (std::vector<RASCONNSTATE>{RASCS_ConnectDevice}));
    EXPECT_EQ(dialler.lastState(), RASCS_ConnectDevice);
}

TEST_F(DiallerTest, ADialWithoutResultEndsAfterTheConnectWait) {
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    port->onWrite = [](zv::FakeCommPort& p, const std::string& written) {
        if (written == "AT\r") p.queueRead("OK\r\n");
    };
    EXPECT_EQ(dialler.dial("1", 19200, progress, cancel), static_cast<DWORD>(ERROR_NO_ANSWER));
    EXPECT_EQ(clock.sleeps().size(), rasd::kConnectWaitMs / rasd::kSliceMs);
}

TEST_F(DiallerTest, CancelStopsTheWaitForTheResult) {
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    port->onWrite = [](zv::FakeCommPort& p, const std::string& written) {
        if (written == "AT\r") p.queueRead("OK\r\n");
    };
    clock.onSleep = [&](uint64_t) {
        if (clock.sleeps().size() == 25) cancel = true;
    };
    EXPECT_EQ(dialler.dial("1", 19200, progress, cancel), static_cast<DWORD>(ERROR_USER_DISCONNECTION));
    EXPECT_EQ(clock.sleeps().size(), 25u);
}

TEST_F(DiallerTest, APortThatFailsIsNotAvailable) {
    ModemDialler dialler(open(std::make_shared<VanishingPort>(0)));
    EXPECT_EQ(dialler.dial("1", 19200, progress, cancel), static_cast<DWORD>(ERROR_PORT_NOT_AVAILABLE));
    auto refusing = std::make_shared<zv::FakeCommPort>();
    refusing->failSetState = true;
    CloseHandle(handle);
    ModemDialler other(open(refusing));
    EXPECT_EQ(other.dial("1", 19200, progress, cancel), static_cast<DWORD>(ERROR_PORT_NOT_AVAILABLE));
    EXPECT_TRUE(refusing->writes().empty());
}

TEST_F(DiallerTest, HoldEndsOnNoCarrierOnALostPortAndOnHangUp) {
    {
        ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
        for (int i = 0; i < 5; ++i) port->queueRead("");
        port->queueRead("\r\nNO CARRIER\r\n");
        EXPECT_EQ(dialler.hold(cancel), static_cast<DWORD>(ERROR_REMOTE_DISCONNECTION));
        CloseHandle(handle);
    }
    {
        ModemDialler dialler(open(std::make_shared<VanishingPort>(4)));
        EXPECT_EQ(dialler.hold(cancel), static_cast<DWORD>(ERROR_PORT_DISCONNECTED));
        CloseHandle(handle);
    }
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    clock.clearSleeps();
    clock.onSleep = [&](uint64_t) {
        if (clock.sleeps().size() == 40) cancel = true;
    };
    EXPECT_EQ(dialler.hold(cancel), static_cast<DWORD>(ERROR_USER_DISCONNECTION));
    EXPECT_EQ(clock.sleeps().size(), 40u);
}

TEST_F(DiallerTest, HangUpEscapesWithGuardTimesThenSendsATH0) {
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    answerDials("CONNECT");
    std::mutex m;
    std::vector<std::string> timeline;
    clock.onSleep = [&](uint64_t ms) {
        std::lock_guard lock(m);
        timeline.push_back("sleep " + std::to_string(ms));
    };
    auto modem = port->onWrite;
    port->onWrite = [&, modem](zv::FakeCommPort& p, const std::string& written) {
        {
            std::lock_guard lock(m);
            timeline.push_back("write " + written);
        }
        modem(p, written);
    };
    dialler.hangUp();
    const std::string guard = "sleep " + std::to_string(rasd::kGuardMs);
    EXPECT_EQ(timeline, (std::vector<std::string>{guard, "write +++", guard, "write ATH0\r"}));
    auto events = port->events();
    EXPECT_EQ(events.back(), "escape " + std::to_string(CLRDTR));
}

TEST_F(DiallerTest, HangUpOfASilentModemStillEnds) {
    ModemDialler dialler(open(std::make_shared<zv::FakeCommPort>()));
    dialler.hangUp();
    EXPECT_EQ(port->writes(), (std::vector<std::string>{"+++", "ATH0\r"}));
    uint64_t total = 0;
    for (uint64_t s : clock.sleeps()) total += s;
    EXPECT_EQ(total, 2 * rasd::kGuardMs + 2 * rasd::kHangUpWaitMs);
}

}  // namespace
