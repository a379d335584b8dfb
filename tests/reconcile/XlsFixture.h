/*
 * Builds an in-memory .xls workbook for import checks. Workbook collects the distinct strings into
 * a shared table and writes the globals records, then the sheet's dimension and cell records. It
 * patches the sheet's offset into the BOUNDSHEET record and pads the stream before Compound wraps
 * it. Compound lays out a header, one FAT sector and one directory sector, followed by the
 * stream's sectors. Entry writes each 128-byte directory entry, and U16, U32 and Record do all the
 * little-endian output.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <cstring>

// Writes a small Excel 97-2003 workbook (.xls: one BIFF8 sheet in a compound document) for import tests.
// Cells are text (shared strings), numbers or blank (an invalid value); nothing else of the format is
// written.
class CXlsFixture {
public:
    // Strings are kept in first-seen order without duplicates, so a cell's index into the table is
    // its position in that list.
    static QByteArray Workbook(const QList<QVariantList>& rows) {
        QByteArray globals, sheet;
        QStringList strings;
        for (const QVariantList& row : rows)
            for (const QVariant& v : row)
                if (v.typeId() == QMetaType::QString && !strings.contains(v.toString()))
                    strings << v.toString();
        Record(globals, 0x0809, Bof(0x0005));
        QByteArray sst;
        U32(sst, quint32(strings.size()));
        U32(sst, quint32(strings.size()));
        for (const QString& s : strings) {
            // Each string is its character count, a flag byte, then its 16-bit characters; "ab"
            // becomes 02 00, 01, 61 00, 62 00.
            U16(sst, quint16(s.size()));
            sst.append(char(1)); // UTF-16LE characters
            for (QChar c : s)
                U16(sst, c.unicode());
        }
        Record(globals, 0x00FC, sst);
        // BOUNDSHEET with the sheet's offset patched in below.
        QByteArray bound;
        U32(bound, 0);
        U16(bound, 0);
        bound.append(char(6));
        bound.append(char(0));
        bound.append("Sheet1");
        // The offset field is the first four bytes of the BOUNDSHEET payload, which starts after
        // the record's 4-byte header; it is written as 0 here and patched once the globals' final
        // size is known.
        const int boundAt = int(globals.size()) + 4;
        Record(globals, 0x0085, bound);
        Record(globals, 0x000A, {});

        Record(sheet, 0x0809, Bof(0x0010));
        int columns = 0;
        for (const QVariantList& row : rows)
            columns = std::max(columns, int(row.size()));
        QByteArray dim;
        U32(dim, 0);
        U32(dim, quint32(rows.size()));
        U16(dim, 0);
        U16(dim, quint16(columns));
        U16(dim, 0);
        Record(sheet, 0x0200, dim);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                if (!v.isValid())
                    continue; // a blank cell
                QByteArray cell;
                // Each cell starts with its row, its column and a zero third field.
                U16(cell, quint16(r));
                U16(cell, quint16(c));
                U16(cell, 0);
                if (v.typeId() == QMetaType::QString) {
                    U32(cell, quint32(strings.indexOf(v.toString())));
                    Record(sheet, 0x00FD, cell);
                } else {
                    // Splitting the bits into low and high words, each written little-endian,
                    // makes the byte order independent of the host's.
                    const double d = v.toDouble();
                    quint64 bits;
                    memcpy(&bits, &d, 8);
                    U32(cell, quint32(bits));
                    U32(cell, quint32(bits >> 32));
                    Record(sheet, 0x0203, cell);
                }
            }
        }
        Record(sheet, 0x000A, {});
        // The sheet's records begin right after the globals, so the globals' size is the sheet's
        // offset within the stream.
        qToLittleEndian(quint32(globals.size()), globals.data() + boundAt);
        QByteArray stream = globals + sheet;
        // A stream below 4096 bytes would belong in the mini stream; padding keeps it in plain sectors.
        if (stream.size() < 4096)
            stream.append(QByteArray(4096 - stream.size(), '\0'));
        return Compound(stream);
    }

private:
    // U16 and U32 append little-endian bytes whatever the host's byte order.
    static void U16(QByteArray& b, quint16 v) {
        char x[2];
        qToLittleEndian(v, x);
        b.append(x, 2);
    }
    static void U32(QByteArray& b, quint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
    }
    // Each record is its type, its payload length in a 16-bit field, then the payload.
    static void Record(QByteArray& b, quint16 type, const QByteArray& data) {
        U16(b, type);
        U16(b, quint16(data.size()));
        b.append(data);
    }
    // Both BOF records share every field except the kind passed in: 0x0005 for the globals and
    // 0x0010 for the sheet, as the calls show.
    static QByteArray Bof(quint16 kind) {
        QByteArray b;
        U16(b, 0x0600);
        U16(b, kind);
        U16(b, 0x0DBB);
        U16(b, 0x07CC);
        U32(b, 0);
        U32(b, 6);
        return b;
    }
    // Header, one FAT sector, one directory sector (root and "Workbook"), then the stream's sectors.
    static QByteArray Compound(QByteArray stream) {
        const quint32 end = 0xFFFFFFFE, free = 0xFFFFFFFF;
        // Sectors are 512 bytes, rounded up: a 4096-byte stream takes 8 sectors, and the tail is
        // zero-filled to complete the last one.
        const int sectors = int((stream.size() + 511) / 512);
        stream.append(QByteArray(sectors * 512 - stream.size(), '\0'));
        QByteArray h;
        h.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
        h.append(QByteArray(16, '\0'));
        U16(h, 0x003E);
        U16(h, 0x0003);
        U16(h, 0xFFFE);
        U16(h, 9);
        U16(h, 6);
        h.append(QByteArray(6, '\0'));
        U32(h, 0);    // directory sectors (version 3)
        U32(h, 1);    // FAT sectors
        U32(h, 1);    // first directory sector
        U32(h, 0);    // transaction
        U32(h, 4096); // mini stream cutoff
        U32(h, end);  // mini FAT
        U32(h, 0);
        U32(h, end); // DIFAT
        U32(h, 0);
        // The header's FAT list names sector 0 first and marks the remaining 108 of its 109 slots
        // free.
        U32(h, 0); // the FAT is sector 0
        for (int i = 1; i < 109; ++i)
            U32(h, free);
        QByteArray fat;
        // Sector 0 (the FAT) and sector 1 (the directory) take the first two entries; stream
        // sector s sits in file sector s + 2 and chains to s + 3, and the last one ends the chain,
        // so with 8 sectors entries 2 to 8 link onward and entry 9 ends.
        U32(fat, 0xFFFFFFFD);
        U32(fat, end);
        for (int s = 0; s < sectors; ++s)
            U32(fat, s + 1 < sectors ? quint32(s + 3) : end);
        // Unused FAT entries, up to the sector's 128 slots, are marked free.
        while (fat.size() < 512)
            U32(fat, free);
        QByteArray dir;
        // The root has no mini stream and its child is entry 1, the Workbook stream, which starts
        // at sector 2 with the padded stream size; two empty entries fill the 512-byte sector to
        // four entries.
        Entry(dir, QStringLiteral("Root Entry"), 5, 1, end, 0);
        Entry(dir, QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(stream.size()));
        Entry(dir, QString(), 0, 0xFFFFFFFF, 0, 0);
        Entry(dir, QString(), 0, 0xFFFFFFFF, 0, 0);
        return h + fat + dir + stream;
    }
    static void Entry(QByteArray& b, const QString& name, char type, quint32 child, quint32 start,
                      quint32 size) {
        QByteArray e(128, '\0');
        for (int i = 0; i < name.size(); ++i)
            qToLittleEndian(name[i].unicode(), e.data() + 2 * i);
        // The stored name length counts bytes including the terminator, so "Workbook" gives 2 * (8
        // + 1) = 18; an empty entry stores 0.
        qToLittleEndian(quint16(name.isEmpty() ? 0 : 2 * (name.size() + 1)), e.data() + 64);
        e[66] = type;
        e[67] = 1; // black
        // Both sibling links are unset, so the directory tree is just the root with one child.
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 68);
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 72);
        qToLittleEndian(child, e.data() + 76);
        qToLittleEndian(start, e.data() + 116);
        qToLittleEndian(size, e.data() + 120);
        b.append(e);
    }
};
