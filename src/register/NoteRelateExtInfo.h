#pragma once

#include <QList>
#include <QString>

class CAdoConnection;

// One mapping of a scheme: the template part that carries a field key.
struct NoteRelateStruct {
    QString partName;
    QString keyValue;
    bool operator==(const NoteRelateStruct&) const = default;
};

// A field key of a scheme with the label the scheme editors show.
struct RelateKeyStruct {
    QString label;
    QString key;
};

// The rows of CN_NoteRelateExt of one relate type: which part of a template carries which field. The
// register scheme and the journal scheme are the two types.
class CNoteRelateExtInfo {
public:
    CNoteRelateExtInfo(int relateType, CAdoConnection* connection);

    int RelateType() const { return m_type; }
    // Every mapping of NOTEID, in the order they were saved. OK tells a failed query from an empty scheme.
    QList<NoteRelateStruct> List(const QString& noteId, bool* ok = nullptr) const;
    bool HasScheme(const QString& noteId) const;
    // Replaces the scheme of NOTEID by MAPPINGS in one transaction; mappings without a part are left out.
    bool Save(const QString& noteId, const QList<NoteRelateStruct>& mappings);
    // The part that carries KEY, empty when none does.
    QString PartForKey(const QString& noteId, const QString& key) const;
    // A part of the template got a new name / was removed.
    bool RenamePart(const QString& noteId, const QString& oldName, const QString& newName);
    bool DeletePart(const QString& noteId, const QString& partName);

    QString ErrorText() const;
    // The label of KEY among KEYS, empty for an unknown key.
    static QString LabelOf(const QList<RelateKeyStruct>& keys, const QString& key);

private:
    int m_type;
    CAdoConnection* m_conn;
};
