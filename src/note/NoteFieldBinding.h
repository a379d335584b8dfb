#pragma once

#include <QList>
#include <QString>

class CAdoConnection;
class CFormex;

// Binds parts with well-known names of cheques, deposit slips and remittance orders to the data fields the
// printing window fills them from (CN_NotePartField). The mapping is documented in
// docs/note-field-binding.md.
class CNoteFieldBinding {
public:
    struct BindStruct {
        QString partName;
        QString fldName;
    };
    explicit CNoteFieldBinding(CAdoConnection* connection = nullptr);

    // Whether the bill name marks a note whose parts are bound.
    static bool AppliesTo(const QString& billName);
    // The data field a part name is bound to; empty when none.
    static QString FieldOf(const QString& partName);
    // Replaces the note's bindings by those of its data-carrying parts; the number bound.
    int Bind(const QString& noteId, CFormex& formex);
    QList<BindStruct> Bindings(const QString& noteId);

private:
    CAdoConnection* m_conn;
};
