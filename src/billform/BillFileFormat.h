#pragma once

#include "BillDocument.h"

#include <QByteArray>
#include <QString>

// Reads and writes templates as versioned JSON. Kept outside the model: each format version has its own
// reader, and a file is either loaded whole or refused.
class CBillFileFormat {
public:
    static constexpr const char* kMagic = "pavlin-billform";
    static constexpr int kVersion = 1;
    static constexpr int kMaxBytes = 64 * 1024 * 1024;
    static constexpr int kMaxParts = 10000;
    static constexpr int kMaxCoord = 100000; // 10 m in 0.1 mm

    static QByteArray Write(const CBillDocument& doc);
    // On failure returns false, sets error and leaves doc untouched.
    static bool Read(const QByteArray& bytes, CBillDocument* doc, QString* error);

    static bool SaveFile(const CBillDocument& doc, const QString& path, QString* error);
    static bool LoadFile(const QString& path, CBillDocument* doc, QString* error);
};
