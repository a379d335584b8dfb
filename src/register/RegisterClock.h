#pragma once

#include <QDateTime>

// "Now" of the note register: the system clock, or a fixed time set by a test or a command's --now.
class CRegisterClock {
public:
    static QDateTime Now();
    // An invalid value returns to the system clock.
    static void Set(const QDateTime& fixed);
};
