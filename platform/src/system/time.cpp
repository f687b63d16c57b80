#include <sys/time.h>

#include <ctime>

#include "win32_system.h"
#include "zv/clock.h"

namespace {

void fill(LPSYSTEMTIME out, const struct tm& tm, long ms) {
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    out->wSecond = static_cast<WORD>(tm.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ms);
}

}  // namespace

DWORD WINAPI GetTickCount() { return static_cast<DWORD>(zv::clock().nowMs()); }

void WINAPI Sleep(DWORD milliseconds) { zv::clock().sleepMs(milliseconds); }

void WINAPI GetLocalTime(LPSYSTEMTIME time) {
    if (!time) return;
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    struct tm tm {};
    localtime_r(&tv.tv_sec, &tm);
    fill(time, tm, tv.tv_usec / 1000);
}

void WINAPI GetSystemTime(LPSYSTEMTIME time) {
    if (!time) return;
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    struct tm tm {};
    gmtime_r(&tv.tv_sec, &tm);
    fill(time, tm, tv.tv_usec / 1000);
}
