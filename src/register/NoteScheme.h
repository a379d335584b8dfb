#pragma once

#include "register/NoteRelateExtInfo.h"

#include <QList>
#include <QString>

class CAdoConnection;

// The mappings of one note's scheme read once, for work that asks for several keys in a row (a print asks
// for the amount, the password, the number and the register's fields): one query instead of one per key.
class CNoteScheme {
public:
    CNoteScheme() = default;
    explicit CNoteScheme(QList<NoteRelateStruct> mappings) : m_mappings(std::move(mappings)) {}

    // OK tells a failed read from an empty scheme.
    static CNoteScheme Read(CAdoConnection& connection, const QString& noteId, int relateType = 0,
                            bool* ok = nullptr);

    // The part that carries KEY (the first saved, as CNoteRelateExtInfo::PartForKey), empty when none does.
    QString PartFor(const QString& key) const;
    const QList<NoteRelateStruct>& Mappings() const { return m_mappings; }

private:
    QList<NoteRelateStruct> m_mappings;
};
