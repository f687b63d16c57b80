// Dotted address text and byte order.
#include <gtest/gtest.h>

#include "win32.h"

namespace {

struct AddressCase {
    const char* text;
    ULONG hostOrder;  // INADDR_NONE: not an address
};

TEST(AddressText, InetAddrForms) {
    static const AddressCase cases[] = {
        {"192.0.2.1", 0xC0000201u},
        {"0.0.0.0", 0x00000000u},
        {"10.1.2.3", 0x0A010203u},
        {"127.1", 0x7F000001u},            // a.b: the last part fills 24 bits
        {"10.1.515", 0x0A010203u},          // a.b.c: the last part fills 16 bits
        {"3232235777", 0xC0A80101u},        // one 32-bit number
        {"0x7f.0.0.1", 0x7F000001u},        // hexadecimal part
        {"010.0.0.1", 0x08000001u},         // octal part
        {"10.0.0.1 ", 0x0A000001u},         // trailing blanks are accepted
        {"255.255.255.255", INADDR_NONE},   // the same value as a failure
        {"256.0.0.1", INADDR_NONE},
        {"1.2.3.4.5", INADDR_NONE},
        {"1.2.3.", INADDR_NONE},
        {"", INADDR_NONE},
        {"abc", INADDR_NONE},
        {"08.0.0.1", INADDR_NONE},          // 8 is no octal digit
        {"1.2.3.4x", INADDR_NONE},
        {"10.1.65536", INADDR_NONE},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        ULONG value = inet_addr(c.text);
        if (c.hostOrder == INADDR_NONE)
            EXPECT_EQ(value, INADDR_NONE);
        else
            EXPECT_EQ(ntohl(value), c.hostOrder);
    }
    EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST(AddressText, InetNtoaAndByteOrder) {
    in_addr a;
    a.s_addr = inet_addr("192.0.2.1");
    EXPECT_STREQ(inet_ntoa(a), "192.0.2.1");
    EXPECT_EQ(a.S_un.S_un_b.s_b1, 192);
    EXPECT_EQ(a.S_un.S_un_b.s_b4, 1);
    EXPECT_EQ(htons(20480), 0x0050);
    EXPECT_EQ(ntohs(htons(0x1234)), 0x1234);
    EXPECT_EQ(htonl(0x01020304u), 0x04030201u);
    EXPECT_EQ(ntohl(htonl(0xC0000201u)), 0xC0000201u);
    EXPECT_EQ(sizeof(sockaddr_in), 16u);
}

}  // namespace
