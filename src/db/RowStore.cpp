/*
 * Keeps a recordset's values as fixed-size cells in pooled blocks, with cell r*columns+c holding
 * row r, column c. Ints, long longs and doubles sit in the cell. Texts are copied into shared text
 * blocks, or into their own allocation when long. Other values are QVariants constructed in place
 * in their own pooled blocks. Reset sets the column count before rows are appended. It also
 * destroys those in-place QVariants, which is why the destructor calls it.
 */
#include "db/RowStore.h"

#include <cstring>
#include <limits>
#include <new>

namespace {
// OR-ing every UTF-16 unit stays below 0x100 exactly when each unit does. "é" (0xE9) passes and
// "€" (0x20AC) fails, and an empty text passes.
bool isLatin1(const QString& text) {
    const QChar* p = text.constData();
    ushort any = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        any |= p[i].unicode();
    return any < 0x100;
}
} // namespace

void CRowStore::Reset(int columns) {
    m_columns = columns;
    m_count = 0;
    m_blocks.clear();
    m_textBlocks.clear();
    m_textFree = 0;
    m_longTexts.clear();
    // The in-place QVariants are destroyed by hand before their blocks are released. Releasing the
    // blocks alone would never run their destructors.
    for (qsizetype i = 0; i < m_otherCount; ++i)
        Other(i).~QVariant();
    m_otherBlocks.clear();
    m_otherCount = 0;
}

const void* CRowStore::StoreText(const QString& text, bool latin1) {
    // Latin-1 text takes one byte a character and other text takes two.
    const qsizetype bytes = latin1 ? text.size() : text.size() * qsizetype(sizeof(char16_t));
    char* at;
    if (bytes > kTextBlockBytes / 4) {
        // A long text has a block of its own, so that the shared blocks are not left half empty.
        m_longTexts.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        at = m_longTexts.back().get();
    } else {
        // Texts of two-byte characters start on an even offset, to be read back as such.
        qsizetype used = (kTextBlockBytes - m_textFree + 1) & ~qsizetype(1);
        // A text that does not fit starts a new block, and the rest of the old one stays unused.
        if (m_textBlocks.empty() || used + bytes > kTextBlockBytes) {
            m_textBlocks.push_back(CBlockPool::Take());
            used = 0;
        }
        at = m_textBlocks.back().get() + used;
        m_textFree = kTextBlockBytes - used - bytes;
    }
    if (latin1) {
        const QChar* from = text.constData();
        // Each unit is below 0x100 here, so narrowing it to a char loses nothing.
        for (qsizetype i = 0; i < bytes; ++i)
            at[i] = char(from[i].unicode());
    } else {
        std::memcpy(at, text.constData(), bytes);
    }
    return at;
}

CRowStore::Cell CRowStore::Encode(const QVariant& value) {
    Cell cell;
    cell.integer = 0;
    cell.size = 0;
    const int type = value.typeId();
    if (!value.isValid() || value.isNull()) {
        cell.kind = Kind::Null;
        // A NULL keeps its type id so Value can hand back a null of the same type. An invalid
        // QVariant stores UnknownType.
        cell.size = type;
        return cell;
    }
    switch (type) {
    case QMetaType::Int:
        cell.kind = Kind::Int;
        cell.integer = *static_cast<const int*>(value.constData());
        return cell;
    case QMetaType::LongLong:
        cell.kind = Kind::LongLong;
        cell.integer = *static_cast<const qlonglong*>(value.constData());
        return cell;
    case QMetaType::Double:
        cell.kind = Kind::Double;
        cell.real = *static_cast<const double*>(value.constData());
        return cell;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        // A null text (not a NULL value) is rare enough to be kept as it is.
        if (text.isNull() || text.size() > std::numeric_limits<int>::max())
            break;
        const bool latin1 = isLatin1(text);
        cell.kind = latin1 ? Kind::Latin1 : Kind::Utf16;
        cell.size = int(text.size());
        cell.text = StoreText(text, latin1);
        return cell;
    }
    default:
        break;
    }
    // A new block is taken when the count reaches capacity. With no blocks, 0 == 0 takes the first
    // one.
    if (m_otherCount == qsizetype(m_otherBlocks.size()) * kOthersPerBlock)
        m_otherBlocks.push_back(CBlockPool::Take());
    char* block = m_otherBlocks.back().get();
    new (block + (m_otherCount % kOthersPerBlock) * sizeof(QVariant)) QVariant(value);
    cell.kind = Kind::Other;
    cell.other = m_otherCount++;
    return cell;
}

void CRowStore::Append(const QVariant& value) {
    // A cell block is taken only when the count starts a block that does not exist yet. For
    // example, a count of 4096 with one block takes a second. After RemoveRow, blocks already held
    // are reused.
    if ((m_count & (kBlockCells - 1)) == 0 && size_t(m_count >> kBlockShift) == m_blocks.size())
        m_blocks.push_back(CBlockPool::Take());
    At(m_count) = Encode(value);
    ++m_count;
}

void CRowStore::AppendRow(const QVector<QVariant>& row) {
    // A short row is padded with invalid values, and values past Columns() are ignored.
    for (int c = 0; c < m_columns; ++c)
        Append(c < row.size() ? row[c] : QVariant());
}

void CRowStore::ReplaceRow(int row, const QVector<QVariant>& values) {
    // The replaced texts stay behind unused: edits are few against the rows read.
    const qsizetype first = qsizetype(row) * m_columns;
    // The old cells are overwritten, but their texts and kept QVariants stay allocated until
    // Reset.
    for (int c = 0; c < m_columns; ++c)
        At(first + c) = Encode(c < values.size() ? values[c] : QVariant());
}

void CRowStore::RemoveRow(int row) {
    // Every later cell moves up one row, so the cost grows with the rows after ROW. No text
    // storage is released.
    for (qsizetype i = qsizetype(row) * m_columns; i + m_columns < m_count; ++i)
        At(i) = At(i + m_columns);
    m_count -= m_columns;
}

QVariant CRowStore::Value(int row, int column) const {
    const Cell& cell = At(qsizetype(row) * m_columns + column);
    switch (cell.kind) {
    case Kind::Null:
        // This rebuilds a null of the stored type, or an invalid QVariant when none was known.
        return cell.size == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(cell.size));
    case Kind::Int:
        return QVariant(int(cell.integer));
    case Kind::LongLong:
        return QVariant(qlonglong(cell.integer));
    case Kind::Double:
        return QVariant(cell.real);
    case Kind::Latin1:
        // An empty text reads back empty, not null, as it was stored.
        return QVariant(QString(QLatin1StringView(static_cast<const char*>(cell.text), cell.size)));
    case Kind::Utf16:
        // The even offset from StoreText lets the bytes be read as QChars.
        return QVariant(QString(static_cast<const QChar*>(cell.text), cell.size));
    case Kind::Other:
        return Other(cell.other);
    }
    return QVariant();
}

bool CRowStore::Integer(int row, int column, qint64& out) const {
    const Cell& cell = At(qsizetype(row) * m_columns + column);
    // Both Int and LongLong cells read out as qint64.
    if (cell.kind != Kind::Int && cell.kind != Kind::LongLong)
        return false;
    out = cell.integer;
    return true;
}

bool CRowStore::Real(int row, int column, double& out) const {
    const Cell& cell = At(qsizetype(row) * m_columns + column);
    // Only Double cells qualify. An Int cell gives false here.
    if (cell.kind != Kind::Double)
        return false;
    out = cell.real;
    return true;
}

bool CRowStore::Text(int row, int column, QString& out) const {
    const Cell& cell = At(qsizetype(row) * m_columns + column);
    // A text kept as a QVariant, such as a null text, is not read here and gives false.
    if (cell.kind == Kind::Latin1)
        out = QString(QLatin1StringView(static_cast<const char*>(cell.text), cell.size));
    else if (cell.kind == Kind::Utf16)
        out = QString(static_cast<const QChar*>(cell.text), cell.size);
    else
        return false;
    return true;
}

QVector<QVariant> CRowStore::Row(int row) const {
    QVector<QVariant> out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        out.append(Value(row, c));
    return out;
}
