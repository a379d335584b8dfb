#pragma once

#include "widgets/ListExport.h"

#include <QString>
#include <functional>

class CListView;

// Replaces a list's own print, preview and export commands by ones that first ask MAY (which says why
// not): "打印", "预览" and "导出" with "导出到Excel", "导出到Html" and "导出到文本". The export asks for the
// file under EXPORT_TITLE.
class CGuardedListOutput {
public:
    CGuardedListOutput(CListView* list, std::function<bool()> may, QString exportTitle);
    void Install();

    bool Print();
    bool Preview();
    bool Export(CListExport::Kind kind);

private:
    CListView* m_list;
    std::function<bool()> m_may;
    QString m_exportTitle;
};
