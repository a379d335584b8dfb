// A stand-in for the HX maker's library, with the C interface the driver expects: the device knows one
// account password, "123456"; the computed code spells out the arguments it was given.
#include "StandInLog.h"

#include <cstdio>
#include <cstring>

namespace {
const char* g_error = "";
}

extern "C" {
int SetComPort(int port) {
    char p[16];
    std::snprintf(p, sizeof p, "%d", port);
    StandInLog("SetComPort %s", p);
    return 0;
}

int VerifyPasswordOnline(const char* account, const char* password) {
    StandInLog("VerifyPasswordOnline %s", account);
    if (std::strcmp(password, "123456") == 0)
        return 0;
    g_error = "账号密码错误";
    return 1;
}

int OnLineCalPayCode(const char* account, const char* date, const char* number, const char* amount, int kind,
                     char* payCode, int payCodeSize) {
    char k[16];
    std::snprintf(k, sizeof k, "%d", kind);
    StandInLog("OnLineCalPayCode %s %s %s %s %s", account, date, number, amount, k);
    std::snprintf(payCode, size_t(payCodeSize), "%s|%s|%s|%s|%d", account, date, number, amount, kind);
    return 0;
}

const char* GetErrorMessage() {
    StandInLog("GetErrorMessage");
    return g_error;
}

int EndCommunication() {
    StandInLog("EndCommunication");
    return 0;
}

int CloseComPort() {
    StandInLog("CloseComPort");
    return 0;
}
}
