#pragma once

#include <QString>

// A new random identifier in the 38-character braced upper-case form: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
QString NewGuidText();
