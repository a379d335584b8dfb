/*
 * Defines, for each part type and for the template itself, which properties exist, with their key,
 * caption, group, kind, default and limits, and checks values against those definitions. Build
 * assembles the per-type lists from shared helper groups the first time Properties is called, and
 * they are kept in function-local statics for the life of the program. Find indexes them by key
 * and hands out pointers into them, which CBillPart uses to look up defaults and to validate every
 * SetValue through Coerce. The remaining functions map choice codes, type numbers, digit positions
 * and font size names to captions or point sizes.
 */
#include "BillPropertyTable.h"

#include "BillTypes.h"

#include <QColor>
#include <QHash>
#include <cmath>

namespace {

using Def = BillPropertyDef;
using Choices = QList<QPair<int, QString>>;

// Choice codes are list positions, so the first caption is code 0; inserting or reordering
// captions changes the meaning of codes already stored in files.
Choices Indexed(const QStringList& captions) {
    Choices out;
    for (int i = 0; i < captions.size(); ++i)
        out.append({i, captions[i]});
    return out;
}

// Fills only the common fields; the kind-specific helpers below add limits or choices afterwards.
Def Prop(const QString& key, const QString& caption, const QString& group, Def::Kind kind,
         const QVariant& def) {
    Def d;
    d.key = key;
    d.caption = caption;
    d.group = group;
    d.kind = kind;
    d.defaultValue = def;
    return d;
}

Def IntProp(const QString& key, const QString& caption, const QString& group, int def, int lo, int hi) {
    Def d = Prop(key, caption, group, Def::Int, def);
    d.minimum = lo;
    d.maximum = hi;
    return d;
}

Def ChoiceProp(const QString& key, const QString& caption, const QString& group, int def, const Choices& c) {
    Def d = Prop(key, caption, group, Def::Choice, def);
    d.choices = c;
    return d;
}

Def BoolProp(const QString& key, const QString& caption, const QString& group, bool def) {
    return Prop(key, caption, group, Def::Bool, def);
}

Def TextProp(const QString& key, const QString& caption, const QString& group, const QString& def = {}) {
    return Prop(key, caption, group, Def::Text, def);
}

// Every colour built here goes into the fixed colour group, and its default is parsed from a hex
// name such as #ffffff.
Def ColorProp(const QString& key, const QString& caption, const QString& def) {
    return Prop(key, caption, QStringLiteral("颜色"), Def::Color, QColor(def));
}

const QString kShow = QStringLiteral("显示");
const QString kMisc = QStringLiteral("杂项");
const QString kFormat = QStringLiteral("格式");
const QString kFont = QStringLiteral("字体");
const QString kAlign = QStringLiteral("对齐");

// Shared by labels and line-like parts so both store the same line style codes.
const QStringList kLineStyles = {"实线", "虚线", "点线", "点划线", "双点划线"};
const QStringList kScaleModes = {"不缩放", "自动缩放", "仅缩小", "仅放大"};

// The 10.5 point default matches the fallback CBillPart::Font uses for parts without font
// properties.
QList<Def> FontProps() {
    Def size = Prop("fontSize", "字号", kFont, Def::Double, 10.5);
    size.minimum = 1;
    size.maximum = 500;
    return {TextProp("fontFamily", "字体", kFont, CBillPropertyTable::DefaultFontFamily()), size,
            BoolProp("fontBold", "粗体", kFont, false), BoolProp("fontItalic", "斜体", kFont, false),
            BoolProp("fontUnderline", "下划线", kFont, false)};
}

QList<Def> ColorProps() {
    return {ColorProp("backColor", "背景", "#ffffff"), ColorProp("borderColor", "边框", "#000000"),
            ColorProp("textColor", "文字", "#000000")};
}

QList<Def> AlignProps() {
    return {ChoiceProp("hAlign", "水平对齐", kAlign, 0, Indexed({"居左", "居中", "居右"})),
            ChoiceProp("vAlign", "垂直对齐", kAlign, 1, Indexed({"居上", "居中", "居下"}))};
}

QList<Def> SubTableProps() {
    const QString g = QStringLiteral("子表");
    return {TextProp("subTableColName", "子表列名", g),
            IntProp("subTableRowNum", "子表行号", g, 0, 0, 1000000), TextProp("subTableName", "子表名称", g)};
}

// Every value-bearing type stores its content under the key "text"; only the caption differs, as
// bar codes show.
Def Value(const QString& caption = QStringLiteral("内容")) {
    return TextProp("text", caption, kShow);
}
Def Transparent() {
    return BoolProp("transparent", "背景透明", kShow, true);
}
Def Border() {
    return BoolProp("border", "显示边框", kShow, false);
}
// Labels, pictures and line-like parts call this with false, so they are left off paper unless
// set; the other types print by default.
Def Print(bool def = true) {
    return BoolProp("print", "打印", kMisc, def);
}
Def PrintBorder() {
    return BoolProp("printBorder", "打印边框", kMisc, false);
}
Def ReadOnly() {
    return BoolProp("readOnly", "只读", kMisc, false);
}
Def Required() {
    return BoolProp("required", "必填", kMisc, false);
}
Def CompareDb() {
    return BoolProp("compareDb", "比较数据库", kMisc, false);
}
Def TabOrder() {
    Def d = IntProp("tabOrder", "TAB顺序", kMisc, 0, 0, 100000);
    d.unique = true; // two parts on one Tab stop would leave the order to chance
    return d;
}
Def Formula() {
    return TextProp("formula", "自定义公式", QStringLiteral("自定义公式"));
}
Def FontScale(const QString& caption = QStringLiteral("字体自动缩放")) {
    return ChoiceProp("fontScale", caption, kShow, 0, Indexed(kScaleModes));
}

QList<Def> LabelProps() {
    QList<Def> p = {Value(), BoolProp("multiLine", "多行显示", kShow, false), Border(), Transparent()};
    p << ColorProps() << FontProps() << AlignProps();
    p << ChoiceProp("lineStyle", "线型", QStringLiteral("线条"), 0, Indexed(kLineStyles)) << Print(false);
    return p;
}

QList<Def> EditProps() {
    QList<Def> p = {Value(), BoolProp("multiLine", "多行显示", kShow, false),
                    BoolProp("distributed", "文字分散", kShow, false), Border(), Transparent()};
    p << ColorProps() << FontProps() << AlignProps() << FontScale();
    // Choice defaults are codes: rounding 2 picks the third caption and sepDirection 1 the second.
    // systemValue is the one list here not built by Indexed; its codes come from the
    // CBillPropertyTable constants, with 0 as the empty entry.
    p << IntProp("decimals", "小数位数", kFormat, 2, 0, 10) << BoolProp("zeroFill", "自动补零", kFormat, true)
      << TextProp("prefix", "前缀", kFormat) << TextProp("suffix", "后缀", kFormat)
      << ChoiceProp("scaling", "数值缩放", kFormat, 0, Indexed({"无", "百分数", "千分数"}))
      << IntProp("maxLength", "最大长度", kFormat, 0, 0, 100000)
      << ChoiceProp("sepMode", "分隔模式", kFormat, 0, Indexed({"自定义", "金额", "账号"}))
      << TextProp("sepSymbol", "分隔符号", kFormat) << IntProp("sepGroup", "分隔位数", kFormat, 3, 0, 100)
      << ChoiceProp("sepDirection", "分隔方向", kFormat, 1, Indexed({"正向", "反向"}))
      << ChoiceProp("rounding", "取整模式", kFormat, 2,
                    Indexed({"向上取整", "向下取整", "四舍五入", "银行家算法", "无"}))
      << ChoiceProp("inputMode", "输入模式", kFormat, 0, Indexed({"无", "金额", "数字", "字母"}))
      << ChoiceProp("amountConvert", "金额转换", kFormat, 0,
                    Indexed({"无", "中文大写(有零有整)", "英文大写(样式1)", "美元中文大写", "数值中文大写",
                             "英文大写(样式2)", "英文大写(样式3)", "美元中文大写(新)", "中文大写(没零没整)",
                             "中文大写(有零没整)", "中文大写(没零有整)"}))
      << ChoiceProp("systemValue", "数值分类", kFormat, 0,
                    {{0, ""},
                     {CBillPropertyTable::kSysHostName, "当前站点名称"},
                     {CBillPropertyTable::kSysAccountName, "当前账套名称"},
                     {CBillPropertyTable::kSysUserName, "当前用户名称"}})
      << Formula();
    // Edits and drop-downs are the types that define required here; Check in the printer reads it
    // to refuse parts left empty.
    p << Required() << ReadOnly() << BoolProp("autoNumber", "自动连号", kMisc, false) << Print()
      << PrintBorder() << CompareDb() << TabOrder() << TextProp("defaultText", "默认文字", kMisc);
    return p;
}

QList<Def> DropDownProps() {
    QList<Def> p = {Value(), BoolProp("distributed", "文字分散", kShow, false),
                    BoolProp("wordWrap", "自动换行", kShow, false), Border(), Transparent()};
    p << ColorProps() << FontProps() << AlignProps() << FontScale();
    const QString rel = QStringLiteral("关联");
    p << TextProp("groupName", "分组名称", rel) << TextProp("baseClass", "基础数据种类", rel)
      << TextProp("baseField", "基础数据项目", rel) << Formula();
    // items is the only TextList property, holding the drop-down's entries, with an empty list as
    // default.
    p << Required() << Prop("items", "数据", kMisc, Def::TextList, QStringList())
      << BoolProp("autoQuery", "自动查询", kMisc, false) << ReadOnly() << Print() << PrintBorder()
      << CompareDb() << TabOrder();
    return p;
}

QList<Def> DateProps() {
    QList<Def> p = {Value(), BoolProp("showLabel", "显示标签", kShow, true), Border(), Transparent()};
    // Dates define their colours one by one instead of using ColorProps, adding separate label
    // colours and giving backColor and textColor date-specific captions under the same keys.
    p << ColorProp("backColor", "日期背景", "#ffffff") << ColorProp("borderColor", "边框", "#000000")
      << ColorProp("textColor", "日期文字", "#000000") << ColorProp("labelBackColor", "标签背景", "#ffffff")
      << ColorProp("labelTextColor", "标签文字", "#000000");
    p << FontProps();
    p << ChoiceProp(
             "dateFormat", "日期格式", kFormat, 2,
             Indexed({"贰零零肆-零贰-零壹拾", "贰零零肆-贰-壹拾", "2004-02-10", "2004-2-10",
                      "二○○四-○二-一十○", "二○○四-二-一十○", "04-02-10", "04-2-10", "贰零零肆-零贰-壹拾",
                      "贰零零肆-零贰-壹拾(新)", "二○○四-○二-一十○(新)", "2004-02-10(新)", "大写格式（一）",
                      "大写格式（二）", "大写格式（三）", "大写格式（四）"}))
      << ChoiceProp("dateType", "日期类型", kFormat, 0, Indexed({"当前日期", "空白"}))
      << ChoiceProp("labelFormat", "标签格式", kFormat, 0, Indexed({"__年__月__日", "连字符(-)", "斜杠(/)"}))
      << Formula();
    // The group here is the misc group name joined to a sub-name by a slash, so print is spelled
    // out rather than using Print(), which would put it in the plain misc group.
    const QString printing = kMisc + QStringLiteral("/打印控制");
    p << ReadOnly() << BoolProp("print", "打印", printing, true)
      << BoolProp("printLabel", "打印标签", printing, false);
    return p;
}

QList<Def> AmountDetailProps() {
    QList<Def> p = {Value(),
                    BoolProp("lower", "小写", kShow, true),
                    BoolProp("upper", "大写", kShow, false),
                    BoolProp("amountText", "金额文字", kShow, true),
                    TextProp("currencySymbol", "货币符号", kShow, QStringLiteral("¥")),
                    BoolProp("showAmountBar", "显示金额栏", kShow, true),
                    BoolProp("showCurrency", "显示货币符", kShow, true),
                    Transparent()};
    p << ColorProps() << FontProps();
    // highDigit and lowDigit store positions in DigitNames: default 10 is its eleventh name and 0
    // its first.
    const Choices digits = Indexed(CBillPropertyTable::DigitNames());
    p << ChoiceProp("highDigit", "最高位", kFormat, 10, digits)
      << ChoiceProp("lowDigit", "最低位", kFormat, 0, digits) << TextProp("sealChar", "封口字符", kFormat)
      << Formula();
    p << ReadOnly() << Print() << PrintBorder() << TabOrder();
    return p;
}

QList<Def> BarcodeProps() {
    return {Value(QStringLiteral("数据")),
            ChoiceProp("barcodeType", "类型", kShow, 0,
                       Indexed({"Code 128", "Code 39", "EAN-13", "QR Code", "PDF417", "Data Matrix"})),
            BoolProp("showText", "显示文字", kShow, true), Formula(), Print()};
}

QList<Def> PictureProps() {
    return {TextProp("imagePath", "图片路径", kShow),
            Prop("image", "图片", kShow, Def::Bytes, QByteArray()),
            ChoiceProp("displayMode", "显示方式", kShow, 1, Indexed({"平铺", "拉伸", "指定位置"})),
            ChoiceProp("imageHAlign", "水平方向", kShow, 0, Indexed({"居左", "居中", "居右"})),
            ChoiceProp("imageVAlign", "垂直方向", kShow, 0, Indexed({"居上", "居中", "居下"})),
            Print(false)};
}

// Rectangles and lines share one definition list; only polygons add the points text.
QList<Def> LineProps(bool polygon) {
    const QString g = QStringLiteral("线条");
    QList<Def> p = {IntProp("lineWidth", "粗细", g, 2, 1, 100),
                    Prop("lineColor", "颜色", g, Def::Color, QColor("#000000")),
                    ChoiceProp("lineStyle", "线型", g, 0, Indexed(kLineStyles))};
    if (polygon)
        p << TextProp("points", "顶点", g);
    p << Print(false);
    return p;
}

QList<Def> PasswordProps() {
    QList<Def> p = {Value(), ChoiceProp("pwdType", "类型", kShow, 0, Indexed({"类型1", "类型2"})),
                    Transparent()};
    p << ColorProps() << FontProps() << AlignProps();
    p << ReadOnly() << Print() << TabOrder();
    return p;
}

QList<Def> SpacedBoxProps() {
    // Spaced boxes give FontScale their own caption but store it under the same fontScale key as
    // edit and drop-down parts.
    QList<Def> p = {Value(), FontScale(QStringLiteral("字体缩放")), Transparent()};
    p << ColorProp("backColor", "金额背景", "#ffffff") << ColorProp("textColor", "金额文字", "#000000")
      << ColorProp("labelBackColor", "标签背景", "#ffffff")
      << ColorProp("labelTextColor", "标签文字", "#000000") << ColorProp("borderColor", "边框", "#000000");
    p << FontProps();
    p << ChoiceProp("boxType", "类型", kFormat, 0, Indexed({"金额", "自定义"}))
      << IntProp("cellCount", "单元个数", kFormat, 10, 1, 64)
      << TextProp("customLabels", "自定义标签", kFormat)
      << IntProp("editWidth", "编辑框宽度", kFormat, 0, 0, 100000)
      << TextProp("sealChar", "封口字符", kFormat) << TextProp("sealFont", "封口字体", kFormat) << Formula();
    p << ReadOnly() << TabOrder() << BoolProp("fullSeal", "全封口模式", kMisc, false) << Print()
      << PrintBorder();
    return p;
}

QList<Def> CheckBoxProps() {
    QList<Def> p = {Value(), BoolProp("checked", "默认状态", kShow, false), Border(), Transparent()};
    p << ColorProps();
    p << ChoiceProp("symbolStyle", "符号样式", kShow, 0, Indexed({"样式1", "样式2", "样式3", "样式4"}));
    p << TextProp("checkGroup", "分组", kMisc) << ReadOnly() << Print() << PrintBorder() << TabOrder();
    return p;
}

// Types outside the switch get no type-specific properties. The sub-table keys are appended after
// the type's own list for every type PartCarriesValue accepts, so they always come last.
QList<Def> Build(int type) {
    QList<Def> p;
    switch (type) {
    case PartLabel:
        p = LabelProps();
        break;
    case PartEdit:
        p = EditProps();
        break;
    case PartDropDown:
        p = DropDownProps();
        break;
    case PartDate:
        p = DateProps();
        break;
    case PartAmountDetail:
        p = AmountDetailProps();
        break;
    case PartBarcode:
        p = BarcodeProps();
        break;
    case PartPicture:
        p = PictureProps();
        break;
    case PartRectangle:
    case PartLine:
        p = LineProps(false);
        break;
    case PartPolygon:
        p = LineProps(true);
        break;
    case PartPassword:
        p = PasswordProps();
        break;
    case PartSpacedBox:
        p = SpacedBoxProps();
        break;
    case PartCheckBox:
        p = CheckBoxProps();
        break;
    default:
        break;
    }
    if (PartCarriesValue(type))
        p << SubTableProps();
    return p;
}

} // namespace

const QList<BillPropertyDef>& CBillPropertyTable::TemplateProperties() {
    // Built once on the first call. Width and height are doubles limited to 0 through 10000, and
    // the preview and background images are byte properties.
    static const QList<Def> props = [] {
        const QString look = QStringLiteral("外观"), colour = QStringLiteral("颜色");
        Def width = Prop("billWidth", "宽度", look, Def::Double, 22.0),
            height = Prop("billHeight", "高度", look, Def::Double, 8.0);
        for (Def* d : {&width, &height}) {
            d->minimum = 0;
            d->maximum = 10000;
        }
        return QList<Def>{TextProp("billName", "名称", look),
                          width,
                          height,
                          Prop("preview", "图片", look, Def::Bytes, QByteArray()),
                          ChoiceProp("backType", "背景类型", colour, 0, Indexed({"颜色", "图片"})),
                          Prop("backColor", "背景色", colour, Def::Color, QColor("#ffffff")),
                          Prop("backImage", "背景图", colour, Def::Bytes, QByteArray())};
    }();
    return props;
}

bool CBillPropertyTable::IsUnique(const QString& key) {
    // True when any part type marks the key unique. tabOrder is the only definition here that sets
    // the flag, so it is the one key this reports.
    for (int t = 0; t < PartTypeCount; ++t)
        if (const BillPropertyDef* d = Find(t, key); d && d->unique)
            return true;
    return false;
}

const QList<BillPropertyDef>& CBillPropertyTable::Properties(int partType) {
    // Built on first use for types 0 through PartTypeCount - 1, so table[partType] lines up with
    // the type number; an invalid type gets a shared empty list.
    static const QList<QList<Def>> table = [] {
        QList<QList<Def>> t;
        for (int i = 0; i < PartTypeCount; ++i)
            t.append(Build(i));
        return t;
    }();
    static const QList<Def> none;
    return IsValidPartType(partType) ? table[partType] : none;
}

const BillPropertyDef* CBillPropertyTable::Find(int partType, const QString& key) {
    // Looked up for every property a part draws with, so index the table once.
    static const QList<QHash<QString, int>> index = [] {
        QList<QHash<QString, int>> all;
        for (int t = 0; t < PartTypeCount; ++t) {
            QHash<QString, int> h;
            const QList<Def>& props = Properties(t);
            for (int i = 0; i < props.size(); ++i)
                h.insert(props[i].key, i);
            all.append(h);
        }
        return all;
    }();
    // Invalid types and unknown keys both give nullptr, which CBillPart treats as an undefined
    // property.
    if (!IsValidPartType(partType))
        return nullptr;
    const auto it = index[partType].constFind(key);
    return it == index[partType].constEnd() ? nullptr : &Properties(partType)[*it];
}

bool CBillPropertyTable::Coerce(const BillPropertyDef& def, const QVariant& in, QVariant* out) {
    const int t = in.typeId();
    // Only genuine numeric variants count as numbers; a numeric string such as "12" is refused
    // rather than parsed.
    const bool isNumber = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double ||
                          t == QMetaType::UInt || t == QMetaType::ULongLong;
    switch (def.kind) {
    case Def::Bool:
        // Bools must arrive as bools: an int 1 or the string "true" is refused.
        if (t != QMetaType::Bool)
            return false;
        *out = in.toBool();
        return true;
    case Def::Int:
    case Def::Choice: {
        if (!isNumber)
            return false;
        const double v = in.toDouble();
        // Integral doubles are accepted, so 3.0 becomes 3 while 3.5 fails; the 1e9 limit keeps the
        // cast to int inside its range.
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e9)
            return false;
        const int i = static_cast<int>(v);
        // Int checks its minimum and maximum; Choice ignores them and instead needs the code to be
        // one of its listed choices.
        if (def.kind == Def::Int && (i < def.minimum || i > def.maximum))
            return false;
        if (def.kind == Def::Choice) {
            bool ok = false;
            for (const auto& c : def.choices)
                ok = ok || c.first == i;
            if (!ok)
                return false;
        }
        *out = i;
        return true;
    }
    case Def::Double: {
        if (!isNumber)
            return false;
        const double v = in.toDouble();
        // Doubles use the definition's limits directly; for example, a font size must lie between
        // 1 and 500.
        if (!std::isfinite(v) || v < def.minimum || v > def.maximum)
            return false;
        *out = v;
        return true;
    }
    case Def::Text:
        if (t != QMetaType::QString)
            return false;
        *out = in.toString();
        return true;
    case Def::Color: {
        QColor c;
        // Colours may come as a QColor or as any name QColor accepts; an unknown name or an
        // invalid QColor fails.
        if (t == QMetaType::QColor)
            c = in.value<QColor>();
        else if (t == QMetaType::QString && QColor::isValidColorName(in.toString()))
            c = QColor::fromString(in.toString());
        if (!c.isValid())
            return false;
        // 8 bits a channel, as the file writes it: "#rrrrggggbbbb" must not come back different.
        *out = QColor::fromRgba(c.rgba());
        return true;
    }
    case Def::TextList: {
        // A QStringList is taken as it is; a QVariantList is accepted only if every element is a
        // string, so one number refuses the whole list. An empty list passes.
        if (t == QMetaType::QStringList) {
            *out = in.toStringList();
            return true;
        }
        if (t != QMetaType::QVariantList)
            return false;
        QStringList list;
        for (const QVariant& v : in.toList()) {
            if (v.typeId() != QMetaType::QString)
                return false;
            list << v.toString();
        }
        *out = list;
        return true;
    }
    case Def::Bytes:
        if (t != QMetaType::QByteArray)
            return false;
        *out = in.toByteArray();
        return true;
    }
    // Reached only for a kind the switch does not list.
    return false;
}

QString CBillPropertyTable::ChoiceCaption(const BillPropertyDef& def, int code) {
    // An unknown code yields an empty caption.
    for (const auto& c : def.choices)
        if (c.first == code)
            return c.second;
    return {};
}

QString CBillPropertyTable::TypeCaption(int partType) {
    // Captions are indexed by type number; an invalid type gives the fallback caption.
    static const QStringList captions = {"标签", "编辑框", "下拉框", "日期", "金额明细", "条形码", "图形",
                                         "矩形", "直线",   "多边形", "密码", "间隔框",   "检查框"};
    return IsValidPartType(partType) ? captions[partType] : QStringLiteral("未知");
}

const QStringList& CBillPropertyTable::DigitNames() {
    static const QStringList names = {"分",   "角",   "元",   "十", "百",   "千",   "万",
                                      "十万", "百万", "千万", "亿", "十亿", "百亿", "千亿"};
    return names;
}

const QStringList& CBillPropertyTable::ChineseSizeNames() {
    static const QStringList names = {"初号", "小初", "一号", "小一", "二号", "小二", "三号", "小三",
                                      "四号", "小四", "五号", "小五", "六号", "小六", "七号", "八号"};
    return names;
}

double CBillPropertyTable::ChineseSizePoints(int index) {
    // Paired by index with the 16 names of ChineseSizeNames; any index outside 0 to 15 returns
    // 0.0.
    static const double points[] = {42, 36, 26, 24, 22, 18, 16, 15, 14, 12, 10.5, 9, 7.5, 6.5, 5.5, 5};
    return index >= 0 && index < 16 ? points[index] : 0.0;
}

QString CBillPropertyTable::DefaultFontFamily() {
    // The same family serves as the fontFamily default in FontProps and as the family
    // CBillPart::Font uses for parts without font properties.
    return QStringLiteral("WenQuanYi Zen Hei");
}
