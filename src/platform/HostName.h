#pragma once

#include <QString>

// The workstation's name as the rest of the program keys it: trimmed, lower-cased, "UnknowHost" when unknown.
QString PavlinHostName();
