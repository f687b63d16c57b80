// Framing: the final results OK, ERROR and CONNECT, and the model line of "ATI3".
#include <gtest/gtest.h>

#include "modemlink/reply_framing.h"
#include "modemlink/reply_parsers.h"

namespace {

struct FramingCase {
    const char* reply;
    bool ok;
    bool error;
    bool connect;
};

TEST(ReplyFraming, ResultWords) {
    static const FramingCase cases[] = {
        {"\r\nOK\r\n", true, false, false},
        {"\r\nERROR\r\n", false, true, false},
        {"\r\nOK\r\n\r\nERROR\r\n", true, true, false},
        {"\r\nBROKEN\r\n", true, false, false},   // "OK" inside a word counts
        {"\r\nok\r\n", false, false, false},
        {"CONNECT 9600\r\n", false, false, true},
        {"connect 9600\r\n", false, false, true},
        {"Connect", false, false, true},
        {"\r\nCONNECT 9600\r\n", false, false, false},   // CR LF before the word: not a connect
        {"CONNEC", false, false, false},
        {"", false, false, false},
    };
    for (const FramingCase& c : cases) {
        EXPECT_EQ(replyHasOk(c.reply), c.ok) << c.reply;
        EXPECT_EQ(replyHasError(c.reply), c.error) << c.reply;
        EXPECT_EQ(replyIsConnect(c.reply), c.connect) << c.reply;
    }
}

struct ModelLineCase {
    const char* reply;
    std::optional<std::string> line;
};

TEST(ModelLineReply, FirstLineOrTheOneAfterTheEcho) {
    static const ModelLineCase cases[] = {
        {"\r\nDiduvav Ura. RV60 rev 2.1\r\n\r\nOK\r\n", "Diduvav Ura. RV60 rev 2.1"},
        {"ATI3\r\r\nDiduvav Ura. KT50\r\n\r\nOK\r\n", "Diduvav Ura. KT50"},
        {"ati3\r\nDiduvav Ura. KT50\r\nOK\r\n", "Diduvav Ura. KT50"},
        {"\r\nOK\r\n", "OK"},
        {"", std::nullopt},
        {"\r\n\r\n", std::nullopt},
        {"ATI3\r\n", std::nullopt},
    };
    for (const ModelLineCase& c : cases) EXPECT_EQ(parseModelLine(c.reply), c.line) << c.reply;
}

}  // namespace
