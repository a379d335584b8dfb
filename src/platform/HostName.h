#pragma once

#include <QString>

// The workstation's name as the rest of the program keys it: trimmed, lower-cased, "UnknowHost" when unknown.
QString PavlinHostName();
// A host name in that one form: trimmed and lower-cased, "UnknowHost" (that spelling) for an empty name or
// any spelling of it.
QString NormalizeHostName(const QString& host);
