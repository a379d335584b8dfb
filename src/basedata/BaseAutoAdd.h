#pragma once

#include <QString>

class CBaseArchive;

// Adding a value typed into a picker that the archive does not hold yet.
class CBaseAutoAdd {
public:
    // When the class allows automatic saving: asks first when the class says so, checks the right and adds
    // TEXT under LEVELID. The new (or existing) record's ID; 0 when nothing was added.
    static int Offer(CBaseArchive& archive, const QString& text, int levelId = 0);
    // The same without the class's automatic-saving flag: the user asked to add (the "(添加)" entry).
    static int Add(CBaseArchive& archive, const QString& text, int levelId = 0);
};
