#pragma once

#include "register/NoteRelateExtInfo.h"

// The register scheme ("管理方案"): which part of a template carries which register field.
class CNoteManageAssistant : public CNoteRelateExtInfo {
public:
    static constexpr int kRelateType = 0;
    explicit CNoteManageAssistant(CAdoConnection* connection = nullptr);
    // The register keys with their labels, in the order the scheme editor lists them.
    static const QList<RelateKeyStruct>& Keys();
    // The label of KEY, empty for an unknown key.
    static QString Label(const QString& key);
};
