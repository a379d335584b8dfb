/*
 * Tests CDateText: date formatting by format number and separator mode, cheque-style day words,
 * and the normalising of typed dates. Format captions come from the dateFormat property that
 * CBillPropertyTable defines for the date part, so the table and the formatter are checked against
 * each other. Text gives an empty string for an invalid date or an unknown format. Normalise gives
 * the stored yyyy-MM-dd form, or empty when the text is not a real date.
 */
#include "billform/DateText.h"
#include "billform/BillPropertyTable.h"
#include "billform/BillTypes.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The format captions are themselves examples of 2004-02-10; the "(新)" ones carry 年月日 in the text.
TEST(DateText, FormatsMatchTheirCaptions) {
    // Find gives null for an unknown key, and the ASSERT stops the test before the definition is
    // used.
    const BillPropertyDef* def = CBillPropertyTable::Find(PartDate, "dateFormat");
    ASSERT_NE(def, nullptr);
    const QDate d(2004, 2, 10);
    // Formats 0 to 8 must print the sample date exactly as their captions show it, so changing a
    // caption or a format breaks this test.
    for (int f = 0; f <= 8; ++f)
        EXPECT_EQ(CDateText::Text(d, f, CDateText::Hyphen), CBillPropertyTable::ChoiceCaption(*def, f)) << f;
    // Formats 9 to 11 are compared with literal text instead, here with the Hyphen or Slash mode.
    EXPECT_EQ(CDateText::Text(d, 9, CDateText::Hyphen), QStringLiteral("贰零零肆年零贰月壹拾日"));
    EXPECT_EQ(CDateText::Text(d, 10, CDateText::Slash), QStringLiteral("二○○四年○二月一十○日"));
    EXPECT_EQ(CDateText::Text(d, 11, CDateText::Hyphen), QStringLiteral("2004年02月10日"));
}

TEST(DateText, CapitalFormsAndLabels) {
    struct Case {
        QDate date;
        int format;
        int labels;
        const char* text;
    } cases[] = {
        {QDate(2026, 10, 20), 0, CDateText::Labels, "贰零贰陆年零壹拾月零贰拾日"},
        {QDate(2026, 1, 15), 0, CDateText::Labels, "贰零贰陆年零壹月壹拾伍日"},
        {QDate(2026, 12, 31), 0, CDateText::Labels, "贰零贰陆年壹拾贰月叁拾壹日"},
        {QDate(2026, 3, 30), 0, CDateText::Labels, "贰零贰陆年叁月零叁拾日"},
        {QDate(2026, 11, 9), 0, CDateText::Slash, "贰零贰陆/壹拾壹/零玖"},
        {QDate(2026, 10, 20), 12, CDateText::Hyphen, "贰零贰陆年零壹拾月零贰拾日"},
        {QDate(2026, 10, 20), 13, CDateText::Hyphen, "贰零贰陆年壹拾月贰拾日"},
        {QDate(2026, 10, 20), 14, CDateText::Hyphen, "二○二六年十月二十日"},
        {QDate(2026, 1, 5), 15, CDateText::Hyphen, "2026年零壹月零伍日"},
        {QDate(2026, 1, 5), 6, CDateText::Slash, "26/01/05"},
        {QDate(2026, 1, 5), 7, CDateText::Hyphen, "26-1-5"},
        {QDate(2026, 1, 5), 4, CDateText::Hyphen, "二○二六-○一-○五"},
        {QDate(2026, 1, 25), 5, CDateText::Hyphen, "二○二六-一-二十五"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDateText::Text(c.date, c.format, c.labels), QString::fromUtf8(c.text))
            << c.date.toString().toStdString() << " format " << c.format;
    // ChequeDay must lead with 零 below 10 and on 10, 20 and 30. Days 11 to 19 must start with 壹拾
    // instead.
    for (int day = 1; day <= 31; ++day) {
        const bool zero = day < 10 || day % 10 == 0;
        EXPECT_EQ(CDateText::ChequeDay(day).startsWith(QStringLiteral("零")), zero) << day;
        if (day > 10 && day < 20) {
            EXPECT_TRUE(CDateText::ChequeDay(day).startsWith(QStringLiteral("壹拾"))) << day;
        }
    }
}

TEST(DateText, ParsingAndStoredForm) {
    // Separators, a compact eight-digit form, 年月日 labels, surrounding spaces and a valid time part
    // are all accepted and reduced to the date.
    for (const char* text :
         {"2004-02-10", "2004-2-10", "2004/2/10", "20040210", "2004年2月10日", " 2004.02.10 ",
          "2004-02-10 00:00:00", "2004-02-10T08:30", "2004-02-10 23:59:59.999"})
        EXPECT_EQ(CDateText::Normalise(QString::fromUtf8(text)), "2004-02-10") << text;
    // Impossible dates, two-digit years and out-of-range or partial times give an empty result. A
    // time after the compact form is also refused.
    for (const char* text : {"2004-02-30", "2004-13-01", "abc", "", "04-02-10", "2004-02-10 24:00:00",
                             "2004-02-10 12:60", "2004-02-10 12", "20040210 00:00:00"})
        EXPECT_EQ(CDateText::Normalise(QString::fromUtf8(text)), QString()) << text;
    // An invalid QDate and the unknown format 99 both give an empty string.
    EXPECT_EQ(CDateText::Text(QDate(), 0, 0), QString());
    EXPECT_EQ(CDateText::Text(QDate(2004, 2, 10), 99, 0), QString());
}

} // namespace
