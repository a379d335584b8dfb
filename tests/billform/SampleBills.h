/*
 * Builds the sample templates in code, through CBillDocument's own part API, giving the tests
 * fixed notes with known names, sizes and properties. Every part goes through Add, which applies
 * the given properties one by one and stops the program if the document refuses any of them. This
 * makes a misspelt or unknown property name fail at once instead of silently leaving a sample
 * without that setting. Sizes are in tenths of a millimetre, so a width of 2400 is 240 mm. Formula
 * properties refer to other parts by their names, so the names used here must match.
 */
#pragma once

#include "billform/BillDocument.h"

#include <QFile>

// The sample templates kept under samples/, built through the engine's own API.
namespace SampleBills {

// The properties are applied in QVariantMap key order, which is alphabetical, not the order in
// which they are written at the call.
inline int Add(CBillDocument& d, int type, const QString& name, BillRect r, const QVariantMap& props = {}) {
    const int id = d.AddPart(type, r, name);
    CBillPart* p = d.Part(id);
    // qFatal ends the program, so a refused property never yields a half-built sample.
    for (auto it = props.begin(); it != props.end(); ++it)
        if (!p->SetValue(it.key(), it.value()))
            qFatal("sample property %s refused", qPrintable(it.key()));
    return id;
}

// The common look for caption labels: size 9, in the same brown as the cheque's frame and title.
inline QVariantMap Label(const QString& text) {
    return {{"text", text}, {"fontSize", 9.0}, {"textColor", QColor("#8a3b12")}};
}

// A transfer-cheque-like note, 240 x 80 mm: exactly 20 parts.
inline CBillDocument TransferCheque() {
    CBillDocument d;
    d.billId = QStringLiteral("{6F1C2E4A-8B5D-4C3E-9A7F-2D1B0C9E8F71}");
    d.billName = QStringLiteral("转账支票");
    // 2400 x 800 tenths gives 240 x 80 mm. The frame below stays 20 tenths (2 mm) inside each
    // edge.
    d.width = 2400;
    d.height = 800;
    d.backColor = QColor("#f3f8ee");
    Add(d, PartRectangle, "外框", {20, 20, 2380, 780}, {{"lineColor", QColor("#8a3b12")}, {"lineWidth", 4}});
    Add(d, PartLabel, "标题", {800, 30, 1600, 125},
        {{"text", QStringLiteral("转账支票")},
         {"fontSize", 16.0},
         {"hAlign", 1},
         {"textColor", QColor("#8a3b12")}});
    Add(d, PartLabel, "出票日期标签", {20, 140, 300, 200}, Label(QStringLiteral("出票日期（大写）")));
    // This date part has a fixed text, so the sample shows a date without anyone filling it in.
    Add(d, PartDate, "出票日期", {300, 130, 1200, 210},
        {{"dateFormat", 0}, {"labelFormat", 0}, {"fontSize", 12.0}, {"text", QStringLiteral("2026-10-20")}});
    Add(d, PartLabel, "付款行标签", {1260, 140, 1500, 200}, Label(QStringLiteral("付款行名称：")));
    Add(d, PartEdit, "付款行名称", {1500, 130, 2350, 210}, {{"fontSize", 11.0}});
    Add(d, PartLabel, "收款人标签", {60, 230, 300, 290}, Label(QStringLiteral("收款人：")));
    Add(d, PartEdit, "收款人", {300, 220, 1200, 300},
        {{"fontSize", 12.0}, {"fontScale", 2}, {"required", true}});
    Add(d, PartLabel, "出票人账号标签", {1260, 230, 1500, 290}, Label(QStringLiteral("出票人账号：")));
    Add(d, PartEdit, "出票人账号", {1500, 220, 2350, 300},
        {{"fontSize", 11.0}, {"inputMode", 2}, {"sepMode", 2}, {"compareDb", true}});
    Add(d, PartLabel, "大写标签", {60, 330, 300, 390}, Label(QStringLiteral("人民币（大写）")));
    // The formula names the part 金额, which is added on the next call, not a field outside the
    // document.
    Add(d, PartEdit, "金额大写", {300, 320, 1300, 420},
        {{"fontSize", 12.0}, {"amountConvert", 1}, {"fontScale", 2}, {"formula", QStringLiteral("金额")}});
    Add(d, PartAmountDetail, "金额", {1400, 310, 2350, 440}, {{"highDigit", 10}, {"fontSize", 11.0}});
    Add(d, PartLabel, "用途标签", {60, 470, 300, 530}, Label(QStringLiteral("用途：")));
    // Besides its own items, the drop-down carries group and base settings whose values are kept
    // exactly as given here.
    Add(d, PartDropDown, "用途", {300, 460, 1200, 540},
        {{"fontSize", 11.0},
         {"items", QStringList{"货款", "工资", "差旅费"}},
         {"groupName", "用途"},
         {"baseClass", "用途"},
         {"baseField", "名称"}});
    Add(d, PartLabel, "密码标签", {1260, 470, 1500, 530}, Label(QStringLiteral("支付密码：")));
    Add(d, PartPassword, "支付密码", {1500, 460, 2350, 540}, {{"pwdType", 1}, {"fontSize", 12.0}});
    // The barcode's formula names the edit 票据号码 added just below it.
    Add(d, PartBarcode, "票据号码条码", {300, 580, 1200, 740},
        {{"barcodeType", 0}, {"print", true}, {"formula", QStringLiteral("票据号码")}});
    Add(d, PartEdit, "票据号码", {1500, 580, 2350, 660}, {{"fontSize", 11.0}, {"autoNumber", true}});
    // Exactly 20 Add calls precede this return, matching the count stated above the function.
    Add(d, PartCheckBox, "加急", {1500, 680, 1580, 760}, {{"border", true}, {"text", "0"}});
    return d;
}

// The bank's logo is kept as a file: a logo drawn anew with antialiasing would differ in its bytes from
// one processor to the next, and the sample must be the same everywhere.
inline QByteArray LogoPng() {
    // The macro and the literal join at compile time into a single path under the source tree, so
    // the file is read from the source tree, not the build folder.
    QFile file(QStringLiteral(PAVLIN_SOURCE_DIR "/samples/bank-logo.png"));
    // A missing logo stops the program instead of building a deposit slip without its picture.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// A deposit-slip-like note, 210 x 99 mm.
inline CBillDocument DepositSlip() {
    CBillDocument d;
    d.billId = QStringLiteral("{0B7E51A2-3C4D-4E5F-8A9B-C0D1E2F3A4B5}");
    d.billName = QStringLiteral("现金缴款单");
    // 2100 x 990 tenths gives 210 x 99 mm.
    d.width = 2100;
    d.height = 990;
    // The picture part holds the PNG bytes themselves, read from the file above.
    Add(d, PartPicture, "行徽", {40, 40, 160, 160},
        {{"image", LogoPng()}, {"displayMode", 2}, {"imageHAlign", 1}});
    Add(d, PartLabel, "标题", {600, 40, 1500, 135},
        {{"text", QStringLiteral("现金缴款单")}, {"fontSize", 16.0}, {"hAlign", 1}});
    Add(d, PartDate, "日期", {1500, 140, 2060, 200},
        {{"dateFormat", 2}, {"labelFormat", 0}, {"fontSize", 10.5}});
    Add(d, PartLabel, "户名标签", {60, 230, 300, 300}, Label(QStringLiteral("收款人户名")));
    // This edit box has a frame that is set not to print.
    Add(d, PartEdit, "户名", {300, 220, 1300, 300},
        {{"border", true}, {"printBorder", false}, {"required", true}});
    Add(d, PartLabel, "账号标签", {60, 320, 300, 390}, Label(QStringLiteral("收款人账号")));
    Add(d, PartEdit, "账号", {300, 310, 1300, 390}, {{"inputMode", 2}, {"sepMode", 2}});
    Add(d, PartLabel, "来源标签", {60, 410, 300, 480}, Label(QStringLiteral("款项来源")));
    Add(d, PartDropDown, "款项来源", {300, 400, 1300, 480}, {{"items", QStringList{"销售收入", "其他"}}});
    Add(d, PartLabel, "大写标签", {60, 500, 300, 570}, Label(QStringLiteral("金额（大写）")));
    Add(d, PartEdit, "金额大写", {300, 490, 1300, 570},
        {{"amountConvert", 8}, {"fontScale", 2}, {"formula", QStringLiteral("金额")}});
    // A 12-cell spaced box carrying the ¥ character, with its frame not printed.
    Add(d, PartSpacedBox, "金额", {1350, 400, 2060, 570},
        {{"cellCount", 12}, {"sealChar", QStringLiteral("¥")}, {"printBorder", false}});
    Add(d, PartLabel, "交款人标签", {60, 600, 300, 670}, Label(QStringLiteral("交款人")));
    Add(d, PartEdit, "交款人", {300, 590, 1000, 670}, {{"systemValue", 12}});
    Add(d, PartCheckBox, "现金", {1350, 600, 1420, 670},
        {{"border", true}, {"symbolStyle", 0}, {"text", "1"}});
    Add(d, PartLabel, "现金标签", {1430, 600, 1600, 670}, Label(QStringLiteral("现金")));
    Add(d, PartCheckBox, "转账", {1650, 600, 1720, 670},
        {{"border", true}, {"symbolStyle", 2}, {"text", "0"}});
    Add(d, PartLabel, "转账标签", {1730, 600, 1900, 670}, Label(QStringLiteral("转账")));
    // Equal top and bottom (720) make this a flat horizontal line across the slip.
    Add(d, PartLine, "分隔线", {40, 720, 2060, 720}, {{"lineStyle", 1}});
    // The points span 300 by 200, which matches the rect's width (2000 - 1700) and height (960 -
    // 760).
    Add(d, PartPolygon, "印章框", {1700, 760, 2000, 960}, {{"points", "0,0 300,0 300,200 0,200"}});
    // Added last, though it sits near the top; its formula names the date part 日期 added earlier.
    Add(d, PartDate, "日期大写", {1500, 70, 2060, 130},
        {{"dateFormat", 12}, {"fontSize", 10.5}, {"formula", QStringLiteral("日期")}});
    return d;
}

} // namespace SampleBills
