#pragma once

#include <QString>

// How an edit box shows its value: the format group of its properties.
struct EditFormatStruct {
    enum Scaling { NoScaling = 0, Percent = 1, PerMille = 2 };
    enum SepMode { SepCustom = 0, SepAmount = 1, SepAccount = 2 };
    enum InputMode { InputNone = 0, InputAmount = 1, InputDigits = 2, InputLetters = 3 };

    int inputMode = InputNone;
    int decimals = 2;
    bool zeroFill = true;
    QString prefix;
    QString suffix;
    int scaling = NoScaling;
    int maxLength = 0; // 0: unlimited
    // 金额: "," (or the symbol) every 3 digits of the whole part; 账号: " " (or the symbol) every 4
    // characters from the left; 自定义: symbol, group size and direction as given, nothing without a symbol.
    int sepMode = SepCustom;
    QString sepSymbol;
    int sepGroup = 3;
    bool sepReverse = true; // counted from the right (the decimal point) rather than from the left
    int rounding = 2;       // CDecimal::Rounding
};

class CNumberFormat {
public:
    // The shown text of a value. Amount input formats numbers (scaling, rounding, decimals, separators); a
    // value that is not a number is shown as typed. Prefix and suffix apply in every input mode.
    static QString Format(const QString& value, const EditFormatStruct& fmt);
    // What typing may enter: letters or digits only per input mode, cut to the maximum length.
    static QString FilterInput(const QString& typed, const EditFormatStruct& fmt);
    // Inserts symbol every group characters; reverse counts from the end.
    static QString Group(const QString& text, const QString& symbol, int group, bool reverse);
    // The number of an amount text as stored: only 0-9, "." and "-" kept.
    static QString AmountDigits(const QString& shown);

private:
    static QString FormatNumber(const QString& value, const EditFormatStruct& fmt, bool* ok);
};
