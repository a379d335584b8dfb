/*
 * Returns a fresh random UUID as upper-case text in braces.
 */
#include "platform/Guid.h"

#include <QUuid>

QString NewGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }
