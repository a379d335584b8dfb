#pragma once

#include "db/BlockPool.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

// The rows a recordset holds, row-major with a fixed number of columns. Numbers are kept in place and texts
// in shared blocks (one byte a character when they allow it), and nothing is ever moved to grow: holding a
// large result costs no allocation per value and little memory. Each value reads back as the QVariant that
// was stored (same type, a NULL as the null of its type).
class CRowStore {
public:
    CRowStore() = default;
    CRowStore(const CRowStore&) = delete;
    CRowStore& operator=(const CRowStore&) = delete;
    ~CRowStore() { Reset(0); }

    void Reset(int columns);
    int Columns() const { return m_columns; }
    int Rows() const { return m_columns > 0 ? int(m_count / m_columns) : 0; }

    // Values are appended one by one, a row being complete after Columns() of them.
    void Append(const QVariant& value);
    void AppendRow(const QVector<QVariant>& row);
    void ReplaceRow(int row, const QVector<QVariant>& values);
    void RemoveRow(int row);

    QVariant Value(int row, int column) const;
    QVector<QVariant> Row(int row) const;
    // Direct reads for the common kinds, without a QVariant between; false when the value is of another kind.
    bool Integer(int row, int column, qint64& out) const;
    bool Real(int row, int column, double& out) const;
    bool Text(int row, int column, QString& out) const;

private:
    enum class Kind : quint8 { Null, Int, LongLong, Double, Latin1, Utf16, Other };
    struct Cell {
        union {
            qint64 integer;
            double real;
            const void* text;
            qsizetype other; // index of the QVariant kept as it is
        };
        int size; // texts: their length; Null: the type of the null value
        Kind kind;
    };
    static constexpr int kBlockShift = 12; // cells per block: 4096
    static constexpr qsizetype kBlockCells = qsizetype(1) << kBlockShift;
    static constexpr qsizetype kTextBlockBytes = CBlockPool::kBlockBytes;
    static_assert(sizeof(Cell) * kBlockCells == CBlockPool::kBlockBytes);

    Cell Encode(const QVariant& value);
    const void* StoreText(const QString& text, bool latin1);
    Cell* Block(qsizetype index) const {
        return reinterpret_cast<Cell*>(m_blocks[index >> kBlockShift].get());
    }
    Cell& At(qsizetype index) { return Block(index)[index & (kBlockCells - 1)]; }
    const Cell& At(qsizetype index) const { return Block(index)[index & (kBlockCells - 1)]; }
    static constexpr qsizetype kOthersPerBlock = qsizetype(CBlockPool::kBlockBytes / sizeof(QVariant));
    const QVariant& Other(qsizetype index) const {
        return reinterpret_cast<const QVariant*>(
            m_otherBlocks[index / kOthersPerBlock].get())[index % kOthersPerBlock];
    }

    int m_columns = 0;
    qsizetype m_count = 0;
    std::vector<CBlockPool::Block> m_blocks;
    std::vector<CBlockPool::Block> m_textBlocks;
    qsizetype m_textFree = 0; // bytes left in the last shared text block
    std::vector<std::unique_ptr<char[]>> m_longTexts;
    // Values of other kinds (dates, binary data…) kept as QVariants, constructed in place in pooled blocks.
    std::vector<CBlockPool::Block> m_otherBlocks;
    qsizetype m_otherCount = 0;
};
