/*
 * Checks a reconciliation scope before it is read and names its periods and auxiliary items.
 */
#include "reconcile/LedgerVerifyScope.h"

#include <algorithm>

QString LedgerVerifyScopeStruct::Problem() const {
    // Checked in order, so an unchosen period is reported before a reversed range such as 5 to 3.
    if (periodFrom <= 0 || periodTo <= 0)
        return QStringLiteral("请选择一个会计期间。");
    if (periodFrom > periodTo)
        return QStringLiteral("开始会计期间:%1 不能大于 终止会计期间:%2").arg(periodFrom).arg(periodTo);
    if (byAux && std::none_of(auxOn.begin(), auxOn.end(), [](bool on) { return on; }))
        return QStringLiteral("至少要选择一个辅助核算项目。");
    return {};
}

QString LedgerVerifyScopeStruct::PeriodText() const {
    return QStringLiteral("对账期间：第%1~%2期").arg(periodFrom).arg(periodTo);
}

QString LedgerVerifyScopeStruct::AuxName(int aux) {
    static const char* const names[AuxCount] = {"部门", "职员", "项目", "客户", "供应商"};
    // An index out of range gives an empty string.
    return aux >= 0 && aux < AuxCount ? QString::fromUtf8(names[aux]) : QString();
}
