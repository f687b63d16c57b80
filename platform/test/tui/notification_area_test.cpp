// Shell_NotifyIconA: the notification area's icons as the front end reads them.
#include "zv/notification_area.h"

#include <gtest/gtest.h>

#include <cstring>

#include "temp_root.h"
#include "win32.h"
#include "zv/front_end.h"

namespace zv {
namespace {

class NotificationArea : public ::testing::Test {
  protected:
    void SetUp() override {
        setFrontEnd(makeHeadlessFrontEnd());
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "NotificationAreaTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "NotificationAreaTest", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (IsWindow(window)) DestroyWindow(window);
        setFrontEnd(nullptr);
    }
    NOTIFYICONDATAA data(UINT id, UINT flags, const char* tip = "") {
        NOTIFYICONDATAA d{};
        d.cbSize = sizeof d;
        d.hWnd = window;
        d.uID = id;
        d.uFlags = flags;
        d.uCallbackMessage = WM_APP + 7;
        std::strncpy(d.szTip, tip, sizeof d.szTip - 1);
        return d;
    }

    testing::TempRoot root;
    HWND window = nullptr;
};

TEST_F(NotificationArea, IconsAreAddedChangedAndRemoved) {
    auto add = data(1, NIF_MESSAGE | NIF_TIP, "Not registered");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &add));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &add)) << "the icon exists already";
    auto icons = notificationIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, "Not registered");
    EXPECT_EQ(icons[0].callbackMessage, static_cast<UINT>(WM_APP + 7));

    auto tip = data(1, NIF_TIP, "Registered");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &tip));
    EXPECT_EQ(notificationIcons()[0].tip, "Registered");
    auto other = data(2, NIF_TIP, "x");
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &other)) << "no icon 2";
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &other));

    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &tip));
    EXPECT_TRUE(notificationIcons().empty());
}

TEST_F(NotificationArea, TipsKeepSixtyThreeCharactersAndIconsGoWithTheirWindow) {
    auto add = data(3, NIF_TIP);
    std::memset(add.szTip, 'a', sizeof add.szTip);  // not terminated: 63 are taken
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &add));
    EXPECT_EQ(notificationIcons()[0].tip, std::string(63, 'a'));
    DestroyWindow(window);
    EXPECT_TRUE(notificationIcons().empty());
    auto late = data(4, NIF_TIP, "late");
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &late)) << "a window that does not exist";
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, nullptr));
}

}  // namespace
}  // namespace zv
