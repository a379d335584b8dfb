#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// One property of a part type: the designer's grid, the file format and the validation all read this table,
// so a property exists in exactly one place.
struct BillPropertyDef {
    enum Kind { Bool, Int, Double, Text, Color, Choice, TextList, Bytes };
    QString key;     // stable ASCII key used in files and by code
    QString caption; // what the designer shows
    QString group;
    Kind kind = Text;
    QVariant defaultValue;
    QList<QPair<int, QString>> choices; // Choice: allowed codes and their captions
    int minimum = 0;                    // Int and Double ranges
    int maximum = 0;
    bool unique = false; // must differ between the parts of a template (a number's 0 excepted)
};

class CBillPropertyTable {
public:
    static const QList<BillPropertyDef>& Properties(int partType);
    static const BillPropertyDef* Find(int partType, const QString& key);
    // The template's own rows in the designer when no part is selected (bill name, size in centimetres, a
    // preview of the face, background); kept by the document itself, not by a part.
    static const QList<BillPropertyDef>& TemplateProperties();
    // Whether KEY must differ between parts, for any part type.
    static bool IsUnique(const QString& key);
    // Checks and converts a value for a property; false when it does not fit the definition.
    static bool Coerce(const BillPropertyDef& def, const QVariant& in, QVariant* out);
    static QString ChoiceCaption(const BillPropertyDef& def, int code);
    static QString TypeCaption(int partType);
    static const QStringList& DigitNames();       // 分 .. 千亿, index 0 .. 13
    static const QStringList& ChineseSizeNames(); // 初号 .. 八号
    static double ChineseSizePoints(int index);
    static QString DefaultFontFamily();

    // Host-name system value: older templates wrote 4, the printing window fills 13.
    static constexpr int kSysHostName = 13;
    static constexpr int kSysAccountName = 11;
    static constexpr int kSysUserName = 12;
};
