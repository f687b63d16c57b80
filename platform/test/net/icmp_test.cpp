// ICMP.DLL: loading it, its three functions, echoes over the link and real ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "link_root.h"
#include "win32.h"
#include "zv/clock.h"

namespace {

using zv::link::ConnectionState;

// Through void(*)(), as a program converts what GetProcAddress returns without a warning.
template <class F>
F function(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct Icmp {
    Icmp() {
        module = LoadLibraryA("ICMP.DLL");
        create = function<PFN_IcmpCreateFile>(module, "IcmpCreateFile");
        send = function<PFN_IcmpSendEcho>(module, "IcmpSendEcho");
        close = function<PFN_IcmpCloseHandle>(module, "IcmpCloseHandle");
    }
    ~Icmp() { FreeLibrary(module); }
    HMODULE module;
    PFN_IcmpCreateFile create;
    PFN_IcmpSendEcho send;
    PFN_IcmpCloseHandle close;
};

TEST(IcmpLibrary, OnlyIcmpDllLoadsUnderAnyOfItsNames) {
    zv::testing::TempRoot root;
    for (const char* name : {"ICMP.DLL", "icmp.dll", "Icmp", "C:\\WINNT\\system32\\ICMP.DLL", "icmp.dll."}) {
        SCOPED_TRACE(name);
        HMODULE module = LoadLibraryA(name);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(GetProcAddress(module, "IcmpSendEcho"), nullptr);
        EXPECT_TRUE(FreeLibrary(module));
    }
    for (const char* name : {"WSOCK32.DLL", "icmp.exe", "ICMP.DLL.bak", "rasapi32", ""}) {
        SCOPED_TRACE(name);
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name), nullptr);
        EXPECT_EQ(GetLastError(), std::string(name).empty() ? static_cast<DWORD>(ERROR_INVALID_PARAMETER)
                                                            : static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
}

TEST(IcmpLibrary, ProceduresAndLoadCount) {
    zv::testing::TempRoot root;
    HMODULE first = LoadLibraryA("ICMP.DLL");
    HMODULE second = LoadLibraryA("icmp.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    for (const char* name : {"IcmpCreateFile", "IcmpSendEcho", "IcmpCloseHandle"})
        EXPECT_NE(GetProcAddress(first, name), nullptr) << name;
    EXPECT_EQ(GetProcAddress(first, "icmpsendecho"), nullptr);  // names are exact
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(first, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(1))), nullptr);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(second, "IcmpSendEcho"), nullptr);  // still loaded once more
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetProcAddress(second, "IcmpSendEcho"), nullptr);
    EXPECT_FALSE(FreeLibrary(second));
}

TEST(IcmpEcho, OverTheLinkTheModemsAnswerIsTheReply) {
    zv::testing::LinkRoot root(0.05);
    zv::testing::FakeEndpoint emulator;
    emulator.answerEchoes();
    root.publish(3, emulator.port());
    root.record(3, ConnectionState::Connected);
    Icmp icmp;
    HANDLE handle = icmp.create();
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    char data[] = "abcd";
    std::vector<char> replies(sizeof(ICMP_ECHO_REPLY) + 4 + 8);
    DWORD count = icmp.send(handle, inet_addr("10.11.12.13"), data, 4, nullptr, replies.data(),
                            static_cast<DWORD>(replies.size()), 5000);
    ASSERT_EQ(count, 1u) << GetLastError();
    auto* reply = reinterpret_cast<ICMP_ECHO_REPLY*>(replies.data());
    EXPECT_EQ(reply->Status, static_cast<ULONG>(IP_SUCCESS));
    EXPECT_EQ(reply->Address, inet_addr("10.11.12.13"));
    EXPECT_EQ(reply->DataSize, 4);
    EXPECT_EQ(std::string(static_cast<char*>(reply->Data), 4), "abcd");
    EXPECT_EQ(reply->Options.Ttl, 60);
    EXPECT_TRUE(icmp.close(handle));
}

TEST(IcmpEcho, ASilentModemTimesOut) {
    zv::testing::LinkRoot root;
    zv::testing::FakeEndpoint emulator;  // receives, never answers
    root.publish(3, emulator.port());
    root.record(3, ConnectionState::Connected);
    zv::FakeClock clock;
    zv::setClock(&clock);
    Icmp icmp;
    HANDLE handle = icmp.create();
    std::vector<char> replies(2000);
    SetLastError(0);
    EXPECT_EQ(icmp.send(handle, inet_addr("10.0.0.1"), nullptr, 0, nullptr, replies.data(), 2000, 5000), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(IP_REQ_TIMED_OUT));
    EXPECT_EQ(reinterpret_cast<ICMP_ECHO_REPLY*>(replies.data())->Status, static_cast<ULONG>(IP_REQ_TIMED_OUT));
    zv::setClock(nullptr);
    // The request did go over the link.
    auto request = emulator.receive(5000);
    ASSERT_TRUE(request);
    auto echo = zv::link::decodeEcho(request->bytes);
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->address, 0x0a000001u);
    icmp.close(handle);
}

TEST(IcmpEcho, ArgumentsAndAddressesThatCannotBePinged) {
    zv::testing::LinkRoot root;
    Icmp icmp;
    HANDLE handle = icmp.create();
    std::vector<char> replies(2000);
    struct Case {
        const char* address;
        DWORD error;
    };
    for (const Case& c : {Case{"0.0.0.0", IP_BAD_DESTINATION}, Case{"224.0.0.1", IP_BAD_DESTINATION}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(icmp.send(handle, inet_addr(c.address), nullptr, 0, nullptr, replies.data(), 2000, 1000), 0u);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(icmp.send(handle, INADDR_BROADCAST, nullptr, 0, nullptr, replies.data(), 2000, 1000), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(IP_BAD_DESTINATION));
    char data[32] = {};
    DWORD tooSmall = sizeof(ICMP_ECHO_REPLY) + 32 + 7;
    EXPECT_EQ(icmp.send(handle, inet_addr("127.0.0.1"), data, 32, nullptr, replies.data(), tooSmall, 1000), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(icmp.close(handle));
    EXPECT_EQ(icmp.send(handle, inet_addr("127.0.0.1"), nullptr, 0, nullptr, replies.data(), 2000, 1000), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(icmp.close(handle));
}

TEST(IcmpEcho, WithoutTheLinkARealEchoOrTheReasonInTheTrace) {
    zv::testing::LinkRoot root;
    const auto trace = root.root().path("debug.log");
    ::setenv("ZAVERAV_DEBUG_LOG", trace.c_str(), 1);
    Icmp icmp;
    HANDLE handle = icmp.create();
    std::vector<char> replies(2000);
    char data[] = "real";
    DWORD count = icmp.send(handle, inet_addr("127.0.0.1"), data, 4, nullptr, replies.data(), 2000, 5000);
    ::unsetenv("ZAVERAV_DEBUG_LOG");
    if (zv::testing::hostCanSendIcmp()) {
        ASSERT_EQ(count, 1u) << GetLastError();
        auto* reply = reinterpret_cast<ICMP_ECHO_REPLY*>(replies.data());
        EXPECT_EQ(reply->Address, inet_addr("127.0.0.1"));
        EXPECT_EQ(std::string(static_cast<char*>(reply->Data), reply->DataSize), "real");
    } else {
        EXPECT_EQ(count, 0u);
        EXPECT_NE(zv::testing::readFile(trace).find("net.ipv4.ping_group_range"), std::string::npos);
    }
    icmp.close(handle);
}

}  // namespace
