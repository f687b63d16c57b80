// The service's connection table over fake ports: the notices of a dial, the port held while
// connected and released at hang-up, a line that is lost, and the record the link routing reads.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "connections.h"
#include "registry_fixture.h"
#include "temp_root.h"
#include "zv/clock.h"
#include "zv/comm_port.h"
#include "zv/fake_comm_port.h"

namespace {

using namespace rasd::testing;

struct Notice {
    RASCONNSTATE state;
    DWORD error;
    bool operator==(const Notice&) const = default;
};

class RecordingSink : public rasd::EventSink {
public:
    void event(uint32_t handle, RASCONNSTATE state, DWORD error) override {
        std::lock_guard lock(mutex_);
        handles_.push_back(handle);
        notices_.push_back({state, error});
        changed_.notify_all();
    }
    void closed(uint32_t) override {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    // Waits (host time, a few seconds at most) until the notice has come.
    bool waitFor(Notice notice) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::find(notices_.begin(), notices_.end(), notice) != notices_.end();
        });
    }
    bool waitClosed() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return closed_; });
    }
    std::vector<Notice> notices() {
        std::lock_guard lock(mutex_);
        return notices_;
    }
    std::vector<uint32_t> handles() {
        std::lock_guard lock(mutex_);
        return handles_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Notice> notices_;
    std::vector<uint32_t> handles_;
    bool closed_ = false;
};

class ConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection's thread waits in read slices; each one passes at once on the fake clock
        // and takes a moment of host time, so that a held line does not spin.
        clock.onSleep = [](uint64_t) { std::this_thread::sleep_for(std::chrono::microseconds(200)); };
        zv::setClock(&clock);
        install9xModem("0000", "Zaverav KT50 CDPD", "COM3");
        write9xEntry("ZededarCDPD", "Zaverav KT50 CDPD");
        zv::setCommPortOpener([this](int number, DWORD& error) -> std::shared_ptr<zv::CommPort> {
            opened.push_back(number);
            if (refuse) {
                error = refuse;
                return nullptr;
            }
            port = std::make_shared<zv::FakeCommPort>();
            port->onWrite = [this](zv::FakeCommPort& p, const std::string& written) {
                if (written == "AT\r") p.queueRead("OK\r\n");
                if (written.rfind("ATDT", 0) == 0 && !dialResult.empty()) p.queueRead("\r\n" + dialResult + "\r\n");
                if (written == "+++") p.queueRead("OK\r\n");
                if (written == "ATH0\r") p.queueRead("OK\r\n");
            };
            return port;
        });
    }
    void TearDown() override {
        table.shutdown();
        zv::setCommPortOpener(nullptr);
        zv::setClock(nullptr);
    }
    std::string recorded() { return zv::testing::readFile(zv::link::connectionsFile(root.dir())); }

    zv::testing::TempRoot root{zv::OsFlavour::Win98};
    zv::FakeClock clock;
    std::vector<int> opened;
    DWORD refuse = 0;
    std::string dialResult = "CONNECT 19200";
    std::shared_ptr<zv::FakeCommPort> port;
    rasd::ConnectionTable table{root.dir(), 60000};
};

TEST_F(ConnectionsTest, DialConnectsHoldsThePortAndHangUpReleasesIt) {
    auto sink = std::make_shared<RecordingSink>();
    uint32_t accepted = 0, handle = 0;
    ASSERT_EQ(table.dial("ZededarCDPD", "1", sink, [&](uint32_t h) { accepted = h; }, handle),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(accepted, handle);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(opened, std::vector<int>{3});
    ASSERT_TRUE(sink->waitFor({RASCS_Connected, 0}));
    EXPECT_EQ(sink->notices(),
              (std::vector<Notice>{{RASCS_OpenPort, 0}, {RASCS_PortOpened, 0}, {RASCS_ConnectDevice, 0},
                                   {RASCS_DeviceConnected, 0}, {RASCS_AllDevicesConnected, 0},
                                   {RASCS_Authenticate, 0}, {RASCS_Authenticated, 0}, {RASCS_Connected, 0}}));
    for (uint32_t h : sink->handles()) EXPECT_EQ(h, handle);
    EXPECT_EQ(port->writes(), (std::vector<std::string>{"AT\r", "ATDT1\r"}));

    auto listed = table.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].entry, "ZededarCDPD");
    EXPECT_EQ(listed[0].deviceName, "Zaverav KT50 CDPD");
    EXPECT_EQ(listed[0].comNumber, 3);
    auto status = table.status(handle);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, RASCS_Connected);
    EXPECT_NE(recorded().find(std::to_string(handle) + " connected COM3 ZededarCDPD\n"), std::string::npos);
    EXPECT_FALSE(port->closed());

    ASSERT_EQ(table.hangUp(handle), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(table.list().empty());  // no longer offered while it hangs up
    ASSERT_TRUE(sink->waitClosed());
    EXPECT_TRUE(port->closed());
    EXPECT_FALSE(table.status(handle));
    EXPECT_EQ(port->writes(), (std::vector<std::string>{"AT\r", "ATDT1\r", "+++", "ATH0\r"}));
    EXPECT_EQ(recorded().find("COM3"), std::string::npos);
    // A hang-up ends quietly: no notice after "connected".
    EXPECT_EQ(sink->notices().back(), (Notice{RASCS_Connected, 0}));
    EXPECT_EQ(table.hangUp(handle), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ConnectionsTest, APortHeldElsewhereOrMissingRefusesTheDialAtOnce) {
    struct Case {
        DWORD openError;
        DWORD rasError;
    };
    for (const Case& c : {Case{ERROR_ACCESS_DENIED, ERROR_PORT_ALREADY_OPEN},
                          Case{ERROR_FILE_NOT_FOUND, ERROR_PORT_NOT_AVAILABLE}}) {
        refuse = c.openError;
        auto sink = std::make_shared<RecordingSink>();
        uint32_t handle = 0;
        bool acceptedCalled = false;
        EXPECT_EQ(table.dial("ZededarCDPD", "1", sink, [&](uint32_t) { acceptedCalled = true; }, handle), c.rasError);
        EXPECT_FALSE(acceptedCalled);
        EXPECT_TRUE(sink->notices().empty());
        EXPECT_TRUE(table.empty());
    }
    uint32_t handle = 0;
    EXPECT_EQ(table.dial("NoSuchEntry", "1", nullptr, nullptr, handle),
              static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

TEST_F(ConnectionsTest, AFailedDialIsReportedWithItsStateAndGoesAtHangUp) {
    dialResult = "BUSY";
    auto sink = std::make_shared<RecordingSink>();
    uint32_t handle = 0;
    ASSERT_EQ(table.dial("ZededarCDPD", "1", sink, nullptr, handle), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(sink->waitFor({RASCS_ConnectDevice, ERROR_LINE_BUSY}));
    // Once the port is released the connection stays, failed, for the program to look at.
    for (int i = 0; i < 1000 && !port->closed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(port->closed());
    auto status = table.status(handle);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->error, static_cast<DWORD>(ERROR_LINE_BUSY));
    EXPECT_TRUE(table.list().empty());
    // The modem went back on hook by itself: no hang-up sequence.
    EXPECT_EQ(port->writes(), (std::vector<std::string>{"AT\r", "ATDT1\r"}));
    ASSERT_EQ(table.hangUp(handle), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(sink->waitClosed());
    EXPECT_FALSE(table.status(handle));
}

TEST_F(ConnectionsTest, ALostLineIsReportedAndTheFailedConnectionGoesAfterItsLifetime) {
    auto sink = std::make_shared<RecordingSink>();
    uint32_t handle = 0;
    ASSERT_EQ(table.dial("ZededarCDPD", "1", sink, nullptr, handle), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(sink->waitFor({RASCS_Connected, 0}));
    port->queueRead("\r\nNO CARRIER\r\n");
    ASSERT_TRUE(sink->waitFor({RASCS_Disconnected, ERROR_REMOTE_DISCONNECTION}));
    for (int i = 0; i < 1000 && !port->closed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(port->closed());
    auto status = table.status(handle);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, RASCS_Disconnected);
    EXPECT_EQ(status->error, static_cast<DWORD>(ERROR_REMOTE_DISCONNECTION));
    EXPECT_NE(recorded().find(std::to_string(handle) + " failed COM3"), std::string::npos);
    table.reap();
    EXPECT_TRUE(table.status(handle));
    clock.advance(60000);
    table.reap();
    EXPECT_FALSE(table.status(handle));
    EXPECT_TRUE(sink->waitClosed());
}

TEST_F(ConnectionsTest, HangUpWhileDiallingCancelsTheDial) {
    dialResult.clear();  // the modem never answers the dial
    auto sink = std::make_shared<RecordingSink>();
    uint32_t handle = 0;
    ASSERT_EQ(table.dial("ZededarCDPD", "1", sink, nullptr, handle), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(sink->waitFor({RASCS_ConnectDevice, 0}));
    for (int i = 0; i < 1000 && port->writes().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(table.hangUp(handle), static_cast<DWORD>(ERROR_SUCCESS));
    auto status = table.status(handle);
    if (status) {
        EXPECT_EQ(status->state, RASCS_Disconnected);  // while it hangs up
    }
    ASSERT_TRUE(sink->waitClosed());
    EXPECT_TRUE(port->closed());
    auto writes = port->writes();
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[writes.size() - 2], "+++");
    EXPECT_EQ(writes.back(), "ATH0\r");
}

TEST_F(ConnectionsTest, ShutdownHangsUpEveryConnection) {
    auto sink = std::make_shared<RecordingSink>();
    uint32_t handle = 0;
    ASSERT_EQ(table.dial("ZededarCDPD", "1", sink, nullptr, handle), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(sink->waitFor({RASCS_Connected, 0}));
    table.shutdown();
    EXPECT_TRUE(port->closed());
    EXPECT_EQ(port->writes().back(), "ATH0\r");
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(std::filesystem::exists(zv::link::connectionsFile(root.dir())));
}

}  // namespace
