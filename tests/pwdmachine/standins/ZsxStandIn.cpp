// A stand-in for the ZSX maker's library, with the C interface the driver expects. Built in variants:
// STANDIN_ANSWERING, STANDIN_NO_DEVICE (the device does not answer), STANDIN_FAILING (the computation fails),
// STANDIN_NO_CALC (the library lacks CalcZfmm).
#include "StandInLog.h"

#include <cstdio>
#include <cstring>

namespace {
char g_code[256];
}

extern "C" {
int SetCommPort(short port) {
    char p[16];
    std::snprintf(p, sizeof p, "%d", port);
    StandInLog("SetCommPort %s", p);
    return 0;
}

int CheckCommStatus() {
    StandInLog("CheckCommStatus");
#ifdef STANDIN_NO_DEVICE
    return 1;
#else
    return 0;
#endif
}

#ifndef STANDIN_NO_CALC
int CalcZfmm(const char* account, const char* kind, const char* number, const char* date,
             const char* amount) {
    StandInLog("CalcZfmm %s %s %s %s %s", account, kind, number, date, amount);
    std::snprintf(g_code, sizeof g_code, "%s|%s|%s|%s|%s", account, kind, number, date, amount);
#ifdef STANDIN_FAILING
    return 5;
#else
    return 0;
#endif
}
#endif

const char* GetVaryCode() {
    StandInLog("GetVaryCode");
    return g_code;
}

const char* GetErrMsg() {
    StandInLog("GetErrMsg");
#ifdef STANDIN_NO_DEVICE
    return "密码器未连接";
#else
    return "计算支付密码失败";
#endif
}
}
