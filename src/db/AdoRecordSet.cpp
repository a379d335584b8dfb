/*
 * Holds a query's whole result on the client and lets callers walk, read, edit and search it. Open
 * runs the source SQL through the connection and copies every row into the row store, along with
 * the column names and meta-type ids; SetRows fills the same state from rows a component supplies
 * and marks the set detached. Position, edit mode and pending values live in Impl. SetField or
 * AddNew start an edit, reads then come from the pending copy, and Update (also called by moves
 * and Find) writes it through a CRowWriter before the store changes. Typed GetValue overloads read
 * common kinds straight from the store when no edit is pending, and otherwise convert the cell
 * through CFieldConvert.
 */
#include "db/AdoRecordSet.h"

#include "db/AdoConnection.h"
#include "db/DbErrorMap.h"
#include "db/FieldConvert.h"
#include "db/FindCriteria.h"
#include "db/RowStore.h"
#include "db/RowWriter.h"

#include <QFile>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <limits>

// All per-query state, so that reset can return a recordset to the closed state in one step.
struct CAdoRecordSet::Impl {
    enum class Edit { None, Add, Change };
    bool open = false;
    bool detached = false; // rows handed over by a component: nothing to write back to
    QStringList names;
    QVector<int> types;
    CRowStore values;
    int rows = 0;
    int pos = 0; // -1 before the first row, rows past the last
    // Set by Delete: pos then already names the row that followed, but onRow reports no row until
    // a move clears the flag.
    bool currentDeleted = false;
    // Add means pending is a new row not yet in the store; Change means pending is an edited copy
    // of row pos.
    Edit edit = Edit::None;
    QVector<QVariant> pending;
    // Same length as pending during an edit; marks the columns SetField wrote, and is passed to
    // the writer with the values.
    QVector<bool> dirty;
    // Made on the first Update or Delete that needs it, and dropped by reset.
    std::unique_ptr<CRowWriter> writer;
    mutable QVariant read; // the last value read out of the held rows

    int cols() const { return names.size(); }
    bool onRow() const { return pos >= 0 && pos < rows && !currentDeleted; }
    // True when column INDEX is read from the held rows (no edit pending), where the common kinds are read
    // directly.
    bool fromStore(int index) const {
        // When true, the typed GetValue overloads try the store's Integer, Real or Text reads
        // before falling back to Cell.
        return open && edit == Edit::None && onRow() && index >= 0 && index < cols();
    }
    void reset() {
        open = false;
        detached = false;
        names.clear();
        types.clear();
        values.Reset(0);
        rows = 0;
        // Reset to 0, not -1: an open set starts on its first row.
        pos = 0;
        currentDeleted = false;
        edit = Edit::None;
        pending.clear();
        dirty.clear();
        writer.reset();
    }
};

CAdoRecordSet::CAdoRecordSet() : d(std::make_unique<Impl>()) {}

CAdoRecordSet::CAdoRecordSet(CAdoConnection* connection)
    : d(std::make_unique<Impl>()), m_connection(connection) {}

CAdoRecordSet::~CAdoRecordSet() {
    Close();
}

void CAdoRecordSet::SetConnection(CAdoConnection* connection) {
    Close();
    m_connection = connection;
}

// A non-empty sql replaces m_source, so Open() with no text runs the last source again, and runs
// it with the params given now.
bool CAdoRecordSet::Open(const QString& sql, const QVariantList& params, int, int, int) {
    if (!sql.isEmpty())
        m_source = sql;
    if (!m_connection || m_source.isEmpty())
        return false;
    // A pending edit is cancelled here, not written, before the old rows are dropped.
    Close();
    m_connection->ClearErrors();
    if (!m_connection->IsOpen())
        return false;
    QSqlQuery local(m_connection->Database());
    // The query is run through whichever reference ReadQuery returns; local is declared first so
    // it lives until Open returns.
    QSqlQuery& q = m_connection->ReadQuery(m_source, params, local);
    if (!m_connection->Exec(q, m_source, params))
        return false;
    const QSqlRecord record = q.record();
    const int n = record.count();
    for (int i = 0; i < n; ++i) {
        d->names.append(record.fieldName(i));
        // Kept per column for GetValue(QString), Find, IsLongBinary and Texts.
        d->types.append(record.field(i).metaType().id());
    }
    // Every row is fetched now, n values per row, so counts and positioning never go back to the
    // server.
    d->values.Reset(n);
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            d->values.Append(q.value(i));
        ++d->rows;
    }
    q.finish();
    d->open = true;
    // The first row is current, or EOF at once when the result has no rows.
    d->pos = 0;
    return true;
}

void CAdoRecordSet::SetRows(const QStringList& names, const QList<QVariantList>& rows) {
    Close();
    d->names = names;
    // UnknownType makes IsLongBinary look at each value's own type, and makes ToText and Find get
    // no column type.
    d->types = QVector<int>(names.size(), QMetaType::UnknownType);
    d->values.Reset(names.size());
    for (const QVariantList& r : rows) {
        d->values.AppendRow(r);
        ++d->rows;
    }
    d->open = true;
    // Detached rows refuse AddNew, SetField and Delete.
    d->detached = true;
}

void CAdoRecordSet::Close() {
    if (d->open && d->edit != Impl::Edit::None)
        CancelUpdate();
    d->reset();
}

bool CAdoRecordSet::IsOpen() const {
    return d->open;
}

bool CAdoRecordSet::IsEOF() const {
    // A closed set counts as both EOF and BOF. After the last MoveNext, pos equals rows.
    return !d->open || d->pos >= d->rows;
}

bool CAdoRecordSet::IsBOF() const {
    // An empty set is BOF even though pos is 0.
    return !d->open || d->pos < 0 || d->rows == 0;
}

bool CAdoRecordSet::MoveFirst() {
    // A pending edit is written first. Update ends the edit whether or not it succeeds, and a
    // failed write refuses the move.
    if (!d->open || (d->edit != Impl::Edit::None && !Update()))
        return false;
    d->pos = 0;
    d->currentDeleted = false;
    return true;
}

bool CAdoRecordSet::MoveNext() {
    if (!d->open || (d->edit != Impl::Edit::None && !Update()))
        return false;
    // Example: with 5 rows, deleting the row at pos 2 leaves 4 rows, and pos 2 is now the old
    // fourth row, so the move only clears the flag.
    if (d->currentDeleted) {
        // The row after a deleted one has moved into its place.
        d->currentDeleted = false;
        return true;
    }
    if (d->pos >= d->rows)
        return false;
    ++d->pos;
    return true;
}

int CAdoRecordSet::RecordCount() {
    // -1 distinguishes a closed set from an open empty one, which gives 0.
    return d->open ? d->rows : -1;
}

int CAdoRecordSet::AbsolutePosition() const {
    if (!d->open || d->rows == 0)
        return -1; // unknown
    if (d->pos < 0)
        return -2; // before the first row
    if (d->pos >= d->rows)
        return -3; // past the last row
    return d->pos + 1;
}

void CAdoRecordSet::SetAbsolutePosition(int position) {
    // Positions are 1-based. Anything outside 1..rows, or a closed set, leaves the position
    // unchanged.
    if (!d->open || position < 1 || position > d->rows)
        return;
    if (d->edit != Impl::Edit::None && !Update())
        return;
    d->pos = position - 1;
    d->currentDeleted = false;
}

bool CAdoRecordSet::AddNew() {
    if (!d->open || d->detached || !m_connection)
        return false;
    if (d->edit != Impl::Edit::None && !Update())
        return false;
    d->edit = Impl::Edit::Add;
    // The new row starts all null, with no column marked dirty, until SetField fills it.
    d->pending.fill(QVariant(), d->cols());
    d->dirty.fill(false, d->cols());
    return true;
}

// On success an added row is appended to the store and becomes the current last row, and a changed
// row replaces its stored copy. On failure the store is left as it was. Both paths end the edit,
// and error details stay on the connection.
bool CAdoRecordSet::Update() {
    if (!d->open || !m_connection)
        return false;
    if (d->edit == Impl::Edit::None)
        return true;
    m_connection->ClearErrors();
    if (!d->writer)
        d->writer = std::make_unique<CRowWriter>(*m_connection, m_source, d->names);
    bool ok;
    if (d->edit == Impl::Edit::Add) {
        ok = d->writer->Insert(d->pending, d->dirty);
        if (ok) {
            d->values.AppendRow(d->pending);
            ++d->rows;
            d->pos = d->rows - 1;
            d->currentDeleted = false;
        }
    } else {
        // Row(pos) still holds the values as fetched, so the writer gets both the old row and the
        // new values.
        ok = d->writer->Change(d->values.Row(d->pos).constData(), d->pending, d->dirty);
        if (ok)
            d->values.ReplaceRow(d->pos, d->pending);
    }
    d->edit = Impl::Edit::None;
    return ok;
}

// Only discards the pending copy; the store and the position are untouched.
void CAdoRecordSet::CancelUpdate() {
    d->edit = Impl::Edit::None;
    d->pending.clear();
    d->dirty.clear();
}

bool CAdoRecordSet::Delete() {
    // Needs a current row, so a row just deleted cannot be deleted again before a move.
    if (!d->open || d->detached || !m_connection || !d->onRow())
        return false;
    // A row being added exists only in pending, so deleting it just drops the edit.
    if (d->edit == Impl::Edit::Add) {
        CancelUpdate();
        return true;
    }
    // A pending change to the current row is discarded, not written, before that row is removed.
    CancelUpdate();
    m_connection->ClearErrors();
    if (!d->writer)
        d->writer = std::make_unique<CRowWriter>(*m_connection, m_source, d->names);
    // If the writer fails, the row stays in the store and the position does not change.
    if (!d->writer->Remove(d->values.Row(d->pos).constData()))
        return false;
    // Later rows move up one place. currentDeleted makes reads return nothing until the next move.
    d->values.RemoveRow(d->pos);
    --d->rows;
    d->currentDeleted = true;
    return true;
}

int CAdoRecordSet::FieldCount() const {
    return d->cols();
}

QString CAdoRecordSet::FieldName(int index) const {
    return index >= 0 && index < d->cols() ? d->names[index] : QString();
}

// Exact matches are tried first, so with columns "Id" and "ID", asking for "ID" gets the second
// one, and only then is letter case ignored.
int CAdoRecordSet::FieldIndex(const QString& name) const {
    const int n = d->cols();
    for (int i = 0; i < n; ++i) {
        if (d->names[i] == name)
            return i;
    }
    for (int i = 0; i < n; ++i) {
        if (d->names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant CAdoRecordSet::Value(int index) const {
    const QVariant* v = Cell(index);
    return v ? *v : QVariant();
}

QVariant CAdoRecordSet::Value(const QString& column) const {
    return Value(FieldIndex(column));
}

// The value of the current row (or of the pending edit); null when there is none to read. It stays valid
// until the next read.
const QVariant* CAdoRecordSet::Cell(int index) const {
    if (!d->open || index < 0 || index >= d->cols())
        return nullptr;
    // While an edit is pending, reads come from pending, for an added row too, which has no place
    // in the store.
    if (d->edit != Impl::Edit::None)
        return &d->pending[index];
    if (!d->onRow())
        return nullptr;
    // Copied into d->read, so the returned pointer is overwritten by the next Cell call on this
    // recordset.
    d->read = d->values.Value(d->pos, index);
    return &d->read;
}

bool CAdoRecordSet::GetValue(int index, int& value) const {
    qint64 stored;
    if (d->fromStore(index) && d->values.Integer(d->pos, index, stored)) {
        // As the conversion of any number: a whole number outside the range of int reads as 0.
        value = stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()
                    ? int(stored)
                    : 0;
        return true;
    }
    // Reached when an edit is pending, no row is current, or the stored value is not held as a
    // whole number. With no cell, value is left unchanged and false is returned.
    const QVariant* v = Cell(index);
    if (v)
        value = CFieldConvert::ToInt(*v);
    return v;
}
bool CAdoRecordSet::GetValue(int index, unsigned int& value) const {
    const QVariant* v = Cell(index);
    if (v)
        value = CFieldConvert::ToUInt(*v);
    return v;
}
bool CAdoRecordSet::GetValue(int index, double& value) const {
    if (d->fromStore(index)) {
        qint64 stored;
        // Real values are tried first; whole numbers are widened, so 7 reads as 7.0.
        if (d->values.Real(d->pos, index, value))
            return true;
        if (d->values.Integer(d->pos, index, stored)) {
            value = double(stored);
            return true;
        }
    }
    const QVariant* v = Cell(index);
    if (v)
        value = CFieldConvert::ToDouble(*v);
    return v;
}
bool CAdoRecordSet::GetValue(int index, QDateTime& value) const {
    const QVariant* v = Cell(index);
    if (v)
        value = CFieldConvert::ToDateTime(*v);
    return v;
}
bool CAdoRecordSet::GetValue(int index, bool& value) const {
    const QVariant* v = Cell(index);
    if (v)
        value = CFieldConvert::ToBool(*v);
    return v;
}
bool CAdoRecordSet::GetValue(int index, QString& value) const {
    // Text of a column that is not a number column reads as it is.
    if (d->fromStore(index) && d->types[index] != QMetaType::Double && d->values.Text(d->pos, index, value))
        return true;
    const QVariant* v = Cell(index);
    if (v)
        value = CFieldConvert::ToText(*v, d->types[index]);
    return v;
}
bool CAdoRecordSet::GetValue(int index, QByteArray& value) const {
    const QVariant* v = Cell(index);
    // Non-binary values are returned as their text in UTF-8.
    if (v)
        value = v->metaType().id() == QMetaType::QByteArray ? v->toByteArray() : v->toString().toUtf8();
    return v;
}

bool CAdoRecordSet::GetValue(const QString& column, int& value) const {
    return GetValue(FieldIndex(column), value);
}
bool CAdoRecordSet::GetValue(const QString& column, unsigned int& value) const {
    return GetValue(FieldIndex(column), value);
}
bool CAdoRecordSet::GetValue(const QString& column, double& value) const {
    return GetValue(FieldIndex(column), value);
}
bool CAdoRecordSet::GetValue(const QString& column, QDateTime& value) const {
    return GetValue(FieldIndex(column), value);
}
bool CAdoRecordSet::GetValue(const QString& column, bool& value) const {
    return GetValue(FieldIndex(column), value);
}
bool CAdoRecordSet::GetValue(const QString& column, QString& value) const {
    return GetValue(FieldIndex(column), value);
}
bool CAdoRecordSet::GetValue(const QString& column, QByteArray& value) const {
    return GetValue(FieldIndex(column), value);
}

// The first SetField on a row starts a Change edit from a copy of that row. Later calls, or calls
// during AddNew, only overwrite pending. Nothing is written until Update.
bool CAdoRecordSet::SetField(const QString& column, const QVariant& value) {
    if (!d->open || d->detached)
        return false;
    const int index = FieldIndex(column);
    // An unknown column is reported through the connection's error list, when there is a
    // connection.
    if (index < 0) {
        if (m_connection)
            m_connection->SetError(
                CDbErrorMap::Layer(QStringLiteral("Column \"%1\" not found.").arg(column)));
        return false;
    }
    if (d->edit == Impl::Edit::None) {
        // EOF, BOF, or a row just deleted cannot be edited.
        if (!d->onRow())
            return false;
        d->edit = Impl::Edit::Change;
        d->pending = d->values.Row(d->pos);
        d->dirty = QVector<bool>(d->cols(), false);
    }
    d->pending[index] = value;
    d->dirty[index] = true;
    return true;
}

bool CAdoRecordSet::SetValue(const QString& column, int value) {
    return SetField(column, value);
}
bool CAdoRecordSet::SetValue(const QString& column, unsigned int value) {
    // Widened to qlonglong so a value such as 4000000000 keeps its value instead of wrapping as
    // int.
    return SetField(column, static_cast<qlonglong>(value));
}
bool CAdoRecordSet::SetValue(const QString& column, double value) {
    return SetField(column, value);
}
bool CAdoRecordSet::SetValue(const QString& column, const QDateTime& value) {
    return SetField(column, value.isValid() ? QVariant(value) : QVariant());
}
bool CAdoRecordSet::SetValue(const QString& column, bool value) {
    // Stored as the whole number 1 or 0.
    return SetField(column, value ? 1 : 0);
}
bool CAdoRecordSet::SetValue(const QString& column, const QString& value) {
    return SetField(column, value.isEmpty() ? QVariant() : QVariant(value));
}
bool CAdoRecordSet::SetValue(const QString& column, const QByteArray& value) {
    return SetField(column, value);
}

// Empty criteria reuse the last ones. Nothing moves when the criteria do not parse or name no
// column. The search starts at the current row itself, so the same row matches again unless the
// caller moves first.
bool CAdoRecordSet::Find(const QString& criteria, int direction) {
    if (!criteria.isEmpty())
        m_criteria = criteria;
    CFindCriteria find;
    if (!d->open || !find.Parse(m_criteria))
        return false;
    const int column = FieldIndex(find.Column());
    if (column < 0)
        return false;
    if (d->edit != Impl::Edit::None && !Update())
        return false;
    d->currentDeleted = false;
    if (direction == adSearchBackward) {
        // From EOF the backward search starts at the last row: with 10 rows and pos 10, it starts
        // at r = 9.
        for (int r = qMin(d->pos, d->rows - 1); r >= 0; --r) {
            if (find.Matches(d->values.Value(r, column), d->types[column])) {
                d->pos = r;
                return true;
            }
        }
        // No match leaves the set at BOF going backward, and at EOF going forward.
        d->pos = -1;
        return false;
    }
    // From BOF (pos -1) the forward search starts at row 0.
    for (int r = qMax(d->pos, 0); r < d->rows; ++r) {
        if (find.Matches(d->values.Value(r, column), d->types[column])) {
            d->pos = r;
            return true;
        }
    }
    d->pos = d->rows;
    return false;
}

bool CAdoRecordSet::IsLongBinary(int index) const {
    if (index < 0 || index >= d->cols())
        return false;
    // A typed column counts only when its meta type is QByteArray. A column with no type (detached
    // rows) counts when the current value holds bytes.
    return d->types[index] == QMetaType::QByteArray ||
           (d->types[index] == QMetaType::UnknownType &&
            Value(index).metaType().id() == QMetaType::QByteArray);
}

// Reads the whole file and stores it through SetField, which starts an edit, so Update is still
// needed to write it. A short read returns false.
bool CAdoRecordSet::LoadBlobFromFile(const QString& column, const QString& path) {
    const int index = FieldIndex(column);
    if (!d->open || !IsLongBinary(index))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return false;
    return SetField(d->names[index], bytes);
}

bool CAdoRecordSet::ReadBlob(const QString& column, int mode, BlobStruct& out) const {
    // Cleared first, so every failure leaves an empty result.
    out = BlobStruct();
    const int index = FieldIndex(column);
    if (!d->open || !IsLongBinary(index))
        return false;
    const QVariant v = Value(index);
    const QByteArray bytes = v.toByteArray();
    // A null or empty value gives false in both modes.
    if (bytes.isEmpty())
        return false;
    if (mode == 1) {
        out.bytes = bytes;
        return true;
    }
    // Other modes need the bitmap header and decode the bytes as BMP; false when decoding fails.
    if (!bytes.startsWith("BM"))
        return false;
    out.image = QImage::fromData(bytes, "BMP");
    return !out.image.isNull();
}

QList<QStringList> CAdoRecordSet::Texts() const {
    QList<QStringList> texts;
    // Reads the store by row number rather than through Cell, so the position is not moved, and an
    // edit still pending does not appear.
    for (int r = 0; r < d->rows; ++r) {
        QStringList row;
        for (int c = 0; c < d->cols(); ++c)
            row.append(CFieldConvert::ToText(d->values.Value(r, c), d->types[c]));
        texts.append(row);
    }
    return texts;
}

QString CAdoRecordSet::ErrorText() const {
    // Without a connection there is no error list, so the text is empty.
    return m_connection ? m_connection->ErrorText() : QString();
}
