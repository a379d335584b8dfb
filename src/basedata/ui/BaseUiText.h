/*
 * Builds the message texts of the base-data windows. Each function returns a new string, putting
 * captions, names or error text in through QString::arg.
 */
#pragma once

#include <QString>

// Texts the base-data windows show.
namespace BaseUiText {
inline QString Empty(const QString& caption) {
    return QStringLiteral("“%1”不能为空。").arg(caption);
}
inline QString Duplicate(const QString& name) {
    return QStringLiteral("“%1”已经存在，不能重复增加。").arg(name);
}
inline QString SaveFailed(const QString& error) {
    return QStringLiteral("保存失败。\n%1").arg(error);
}
inline QString ColumnExists(const QString& caption) {
    return QStringLiteral("数据表中已经存在“%1”列，不能再增加。").arg(caption);
}
inline QString DropColumnWarning() {
    return QStringLiteral("删除此列会使此列的数据丢失不可恢复!您确定删除吗?");
}
// The warning with the column it is about.
inline QString DropColumnWarning(const QString& caption) {
    // Puts the column caption on a line of its own above the shared warning, so both overloads
    // keep the same warning text.
    return QStringLiteral("删除列“%1”：\n").arg(caption) + DropColumnWarning();
}
inline QString ChooseUserColumn() {
    return QStringLiteral("请先选中要删除的自定义列。");
}
inline QString BadValue(const QString& caption, const QString& problem) {
    // The two-argument arg fills %1 and %2 in one pass, so a caption that itself contains "%2" is
    // not replaced a second time.
    return QStringLiteral("%1：%2").arg(caption, problem);
}
inline QString NothingFound(const QString& text) {
    return QStringLiteral("没有找到包含“%1”的记录。").arg(text);
}
inline QString NoColumnToDrop() {
    return QStringLiteral("没有可以删除的列。");
}
inline QString EmptyUnitName() {
    return QStringLiteral("单位名称不能为空。");
}
inline QString AutoAdd(const QString& text, const QString& className) {
    // The typed text and the class name are also inserted in one pass.
    return QStringLiteral("您有新的数据:“%1”可以自动添加到“%2表” 中。\n是否要自动增加？")
        .arg(text, className);
}
} // namespace BaseUiText
