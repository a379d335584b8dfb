#pragma once

#include "register/NoteRelateExtInfo.h"

// The journal scheme ("记账方案"): which part of a template carries which field of a journal entry.
class CNoteAcctAssistant : public CNoteRelateExtInfo {
public:
    static constexpr int kRelateType = 1;
    explicit CNoteAcctAssistant(CAdoConnection* connection = nullptr);
    // The journal keys with their labels, in the order the scheme editor lists them.
    static const QList<RelateKeyStruct>& Keys();
    static QString Label(const QString& key);
};
