/*
 * Holds a bill template's parts by value in drawing order. Ids come from m_nextId, which AddPart
 * and InsertPart only raise, so removed ids are never reissued. Lookups are linear scans. Part
 * returns pointers into the vector, so any later add or remove invalidates them. Arrange collects
 * parts by id, hands them to Distribute or AlignTo, and then puts locked parts back.
 */
#include "BillDocument.h"

#include <algorithm>
#include <cmath>
#include <utility>

CBillPart* CBillDocument::Part(int id) {
    for (CBillPart& p : m_parts)
        if (p.Id() == id)
            return &p;
    return nullptr;
}

const CBillPart* CBillDocument::Part(int id) const {
    return const_cast<CBillDocument*>(this)->Part(id);
}

int CBillDocument::FindPartByName(const QString& name) const {
    for (const CBillPart& p : m_parts)
        if (p.Name() == name)
            return p.Id();
    // 0 can mean absent because every stored id is positive: AddPart starts at 1 and InsertPart
    // refuses ids below 1.
    return 0;
}

QString CBillDocument::UniqueName(int type) const {
    const QString base = CBillPropertyTable::TypeCaption(type);
    // Tries suffix 1, 2 and so on until the name is free. It ends because the parts are finite.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (FindPartByName(name) == 0)
            return name;
    }
}

int CBillDocument::AddPart(int type, const BillRect& rect, const QString& name) {
    if (!IsValidPartType(type))
        return 0;
    // An empty or taken name becomes the default, which keeps names unique. An invalid type
    // returns 0 before any id is used up.
    const QString n = name.isEmpty() || FindPartByName(name) ? UniqueName(type) : name;
    m_parts.emplace_back(m_nextId, type, n, rect);
    return m_nextId++;
}

bool CBillDocument::InsertPart(const CBillPart& part) {
    if (part.Id() <= 0 || Part(part.Id()))
        return false;
    m_parts.push_back(part);
    // Raising the counter past the loaded id stops later AddPart calls from reusing it. Names are
    // not checked here.
    m_nextId = std::max(m_nextId, part.Id() + 1);
    return true;
}

bool CBillDocument::RemovePart(int id) {
    const auto it =
        std::find_if(m_parts.begin(), m_parts.end(), [id](const CBillPart& p) { return p.Id() == id; });
    if (it == m_parts.end())
        return false;
    m_parts.erase(it);
    return true;
}

bool CBillDocument::SetPartRect(int id, const BillRect& rect) {
    CBillPart* p = Part(id);
    if (!p)
        return false;
    p->SetRect(rect);
    return true;
}

void CBillDocument::MoveAll(int dx, int dy) {
    for (CBillPart& p : m_parts)
        p.SetRect(p.Rect().Translated(dx, dy));
}

namespace {

// Spreads the parts so that the gaps between neighbours are equal, keeping the outermost two in place.
void Distribute(std::vector<CBillPart*>& parts, bool horizontal) {
    auto start = [horizontal](const CBillPart* p) { return horizontal ? p->Rect().left : p->Rect().top; };
    auto extent = [horizontal](const CBillPart* p) {
        return horizontal ? p->Rect().Width() : p->Rect().Height();
    };
    std::sort(parts.begin(), parts.end(),
              [&](const CBillPart* a, const CBillPart* b) { return start(a) < start(b); });
    const CBillPart* last = parts.back();
    int used = 0;
    for (const CBillPart* p : parts)
        used += extent(p);
    const int span = start(last) + extent(last) - start(parts.front());
    // Example: parts at left 0 width 10, left 15 width 10 and left 60 width 20 use 40 of a span of
    // 80. The gap is 20, so they land at 0, 30 and 60. Overlapping parts can give a negative gap.
    const double gap = double(span - used) / double(parts.size() - 1);
    double pos = start(parts.front());
    for (CBillPart* p : parts) {
        const BillRect r = p->Rect();
        // Positions add up as doubles and are rounded per part, so rounding error does not build
        // up.
        const int at = static_cast<int>(std::lround(pos));
        p->SetRect(horizontal ? r.Translated(at - r.left, 0) : r.Translated(0, at - r.top));
        pos += extent(p) + gap;
    }
}

// Aligns or sizes parts against the first of them.
bool AlignTo(const std::vector<CBillPart*>& parts, int mode) {
    const BillRect a = parts.front()->Rect();
    for (CBillPart* p : parts) {
        BillRect r = p->Rect();
        switch (mode) {
        case CBillDocument::AlignLeft:
            r = r.Translated(a.left - r.left, 0);
            break;
        case CBillDocument::AlignRight:
            r = r.Translated(a.right - r.right, 0);
            break;
        case CBillDocument::AlignTop:
            r = r.Translated(0, a.top - r.top);
            break;
        case CBillDocument::AlignBottom:
            r = r.Translated(0, a.bottom - r.bottom);
            break;
        case CBillDocument::SameWidth:
            r.right = r.left + a.Width();
            break;
        case CBillDocument::SameHeight:
            r.bottom = r.top + a.Height();
            break;
        case CBillDocument::SameSize:
            r.right = r.left + a.Width();
            r.bottom = r.top + a.Height();
            break;
        default:
            // An unknown mode returns on the first part, before anything has been moved.
            return false;
        }
        p->SetRect(r);
    }
    return true;
}

} // namespace

bool CBillDocument::Arrange(const QList<int>& ids, int mode) {
    std::vector<CBillPart*> parts;
    for (int id : ids)
        if (CBillPart* p = Part(id); p && std::find(parts.begin(), parts.end(), p) == parts.end())
            parts.push_back(p);
    const bool spacing = mode == SpaceHorizontal || mode == SpaceVertical;
    if (parts.size() < (spacing ? 3u : 2u))
        return false;
    // Locked parts may serve as the reference but keep their place and size.
    std::vector<std::pair<CBillPart*, BillRect>> locked;
    for (CBillPart* p : parts)
        if (p->Locked())
            locked.emplace_back(p, p->Rect());
    // Locked parts still count toward the gaps and extents before they are put back.
    const bool done = spacing ? (Distribute(parts, mode == SpaceHorizontal), true) : AlignTo(parts, mode);
    for (const auto& [p, r] : locked)
        p->SetRect(r);
    return done;
}

bool CBillDocument::operator==(const CBillDocument& other) const {
    // m_nextId is not compared, so documents with equal content but different counters are equal.
    return billId == other.billId && billName == other.billName && width == other.width &&
           height == other.height && backColor == other.backColor && backImage == other.backImage &&
           backImagePath == other.backImagePath && m_parts == other.m_parts;
}
