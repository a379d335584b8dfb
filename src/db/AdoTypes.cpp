/*
 * Returns the legacy date type's day zero, 1899-12-30 at midnight.
 */
#include "db/AdoTypes.h"

QDateTime AdoZeroDate() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0));
}
