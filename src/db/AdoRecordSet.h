#pragma once

#include "db/AdoTypes.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVector>
#include <memory>

class CAdoConnection;

// The rows of one query, held on the client (static cursor). Edits are written back to the single table the
// query reads from: AddNew/Update insert (and read back the new ID), edits of a fetched row update by its ID,
// Delete deletes by ID.
class CAdoRecordSet {
public:
    CAdoRecordSet();
    explicit CAdoRecordSet(CAdoConnection* connection);
    ~CAdoRecordSet();
    CAdoRecordSet(const CAdoRecordSet&) = delete;
    CAdoRecordSet& operator=(const CAdoRecordSet&) = delete;

    void SetConnection(CAdoConnection* connection);
    bool Open(const QString& sql = QString(), const QVariantList& params = {}, int options = adCmdText,
              int cursorType = adOpenStatic, int lockType = adLockOptimistic);
    // Rows handed over by a component (CBrxRecordset): read-only, nothing behind them to write back to.
    void SetRows(const QStringList& names, const QList<QVariantList>& rows);
    void Close();
    bool IsOpen() const;
    bool IsEOF() const;
    bool IsBOF() const;
    bool MoveFirst();
    bool MoveNext();
    int RecordCount();
    int AbsolutePosition() const; // 1-based; negative when not on a row
    void SetAbsolutePosition(int position);

    bool AddNew();
    bool Update();
    void CancelUpdate();
    bool Delete();

    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const; // letter case ignored; -1 when absent

    bool GetValue(const QString& column, int& value) const;
    bool GetValue(const QString& column, unsigned int& value) const;
    bool GetValue(const QString& column, double& value) const;
    bool GetValue(const QString& column, QDateTime& value) const; // NULL: invalid (the "null" status)
    bool GetValue(const QString& column, bool& value) const;
    bool GetValue(const QString& column, QString& value) const;
    bool GetValue(const QString& column, QByteArray& value) const;
    bool GetValue(int index, int& value) const;
    bool GetValue(int index, unsigned int& value) const;
    bool GetValue(int index, double& value) const;
    bool GetValue(int index, QDateTime& value) const;
    bool GetValue(int index, bool& value) const;
    bool GetValue(int index, QString& value) const;
    bool GetValue(int index, QByteArray& value) const;
    // Raw value of the current row (NULL as an invalid QVariant).
    QVariant Value(int index) const;
    QVariant Value(const QString& column) const;

    bool SetValue(const QString& column, int value);
    bool SetValue(const QString& column, unsigned int value);
    bool SetValue(const QString& column, double value);
    bool SetValue(const QString& column, const QDateTime& value); // invalid: NULL
    bool SetValue(const QString& column, bool value);
    bool SetValue(const QString& column, const QString& value); // empty text: NULL
    bool SetValue(const QString& column, const char* value) {
        return SetValue(column, QString::fromUtf8(value));
    }
    bool SetValue(const QString& column, const QByteArray& value);

    bool Find(const QString& criteria, int direction = adSearchForward);

    bool LoadBlobFromFile(const QString& column, const QString& path);
    bool ReadBlob(const QString& column, int mode, BlobStruct& out) const;

    // Every row converted to text, leaving the current row as it is (for display).
    QList<QStringList> Texts() const;

    QString ErrorText() const;
    QString Source() const { return m_source; }

private:
    bool SetField(const QString& column, const QVariant& value);
    const QVariant* Cell(int index) const;
    bool IsLongBinary(int index) const;

    struct Impl;
    std::unique_ptr<Impl> d;
    CAdoConnection* m_connection = nullptr;
    QString m_source;
    QString m_criteria;
};
