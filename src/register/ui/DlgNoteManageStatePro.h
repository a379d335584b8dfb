#pragma once

#include "register/RegisterContext.h"

#include <QDialog>

class QTableWidget;

// "状态属性": the states with their list colours; "修改颜色" picks a new colour for the chosen state.
class CDlgNoteManageStatePro : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNoteManageStatePro(RegisterContext context, QWidget* parent = nullptr);
    // Right "NOTEMANAGESTATE", checked before the dialog opens.
    static bool Allowed(const RegisterContext& context);
    QTableWidget* Table() const { return m_table; }
    // Stores COLOR (0x00BBGGRR) for the state in ROW.
    bool SetColor(int row, int color);
    static QColor FromBgr(int bgr);
    static int ToBgr(const QColor& color);

private:
    void Load();
    RegisterContext m_ctx;
    QTableWidget* m_table;
};
