/*
 * Keeps one fixed time for the whole process; Now returns it while it is valid and otherwise reads
 * the system clock.
 */
#include "register/RegisterClock.h"

namespace {
QDateTime& fixedNow() {
    static QDateTime value;
    return value;
}
} // namespace

QDateTime CRegisterClock::Now() {
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

void CRegisterClock::Set(const QDateTime& fixed) {
    fixedNow() = fixed;
}
