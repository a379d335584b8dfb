#pragma once

#include "BillPart.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <vector>

// A bill template: header and the parts in drawing order. A plain value type, so a copy is a complete
// snapshot (the editor keeps copies for undo). Part ids stay stable for the life of the document and are
// kept in the file.
class CBillDocument {
public:
    enum ArrangeMode {
        AlignLeft = 1,
        AlignRight = 2,
        AlignTop = 3,
        AlignBottom = 4,
        SpaceHorizontal = 7,
        SpaceVertical = 8,
        SameWidth = 9,
        SameHeight = 10,
        SameSize = 11
    };

    QString billId;
    QString billName;
    int width = 2100;  // 0.1 mm
    int height = 1000; // 0.1 mm
    QColor backColor = Qt::white;
    QByteArray backImage; // encoded picture; empty for a plain colour
    QString backImagePath;

    const std::vector<CBillPart>& Parts() const { return m_parts; }
    int PartCount() const { return static_cast<int>(m_parts.size()); }
    CBillPart* Part(int id);
    const CBillPart* Part(int id) const;
    int FindPartByName(const QString& name) const; // 0 when absent

    // Adds a part with a fresh id and a unique default name; returns its id.
    int AddPart(int type, const BillRect& rect, const QString& name = {});
    // Adds a part keeping its id (the loader); false when the id is taken or not positive.
    bool InsertPart(const CBillPart& part);
    bool RemovePart(int id);
    bool SetPartRect(int id, const BillRect& rect);
    // Moves every part by (dx, dy) in 0.1 mm.
    void MoveAll(int dx, int dy);
    // Aligns, spaces or sizes the given parts against the first of them; false when there are too few.
    // Locked parts keep their place and size (they can still be the reference).
    bool Arrange(const QList<int>& ids, int mode);
    QString UniqueName(int type) const;
    int NextId() const { return m_nextId; }

    bool operator==(const CBillDocument& other) const;

private:
    std::vector<CBillPart> m_parts;
    int m_nextId = 1;
};
