#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Dates in the sixteen display formats of a date part.
class CDateText {
public:
    enum LabelFormat { Labels = 0, Hyphen = 1, Slash = 2 };
    static constexpr int kFormatCount = 16;

    // Year, month and day as the format writes them.
    static QStringList Components(const QDate& date, int format);
    // Formats whose text carries 年月日 itself, whatever the label format.
    static bool HasInlineLabels(int format);
    // The whole text: components joined by labels (年月日), "-" or "/".
    static QString Text(const QDate& date, int format, int labelFormat);

    // Reads "2004-02-10", "2004-2-10", "2004/2/10", "20040210" and "2004年2月10日"; invalid date otherwise.
    static QDate Parse(const QString& text);
    // The stored form "%Y-%m-%d", or empty when the text is not a date.
    static QString Normalise(const QString& text);

    // Cheque capitals: months 1, 2, 10 and days 1-9, 10, 20, 30 get a leading 零.
    static QString ChequeMonth(int month);
    static QString ChequeDay(int day);
};
