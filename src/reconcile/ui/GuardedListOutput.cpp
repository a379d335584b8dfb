/*
 * Wraps a CListView's output so that every print, preview and export first calls the MAY callback.
 * Install() hides the list's three built-in commands and adds replacement actions parented to the
 * list. Each connection uses the list as its context, so it ends with the list. The lambdas call
 * back into this object, which must therefore stay alive as long as the list's actions can fire.
 */
#include "reconcile/ui/GuardedListOutput.h"

#include "platform/Prompt.h"
#include "widgets/ui/ListView.h"

#include <QAction>
#include <QMenu>

CGuardedListOutput::CGuardedListOutput(CListView* list, std::function<bool()> may, QString exportTitle)
    : m_list(list), m_may(std::move(may)), m_exportTitle(std::move(exportTitle)) {}

void CGuardedListOutput::Install() {
    for (const char* name : {"list.print", "list.preview", "list.export"})
        m_list->HideCommonCommand(QString::fromLatin1(name));
    auto* print = new QAction(QStringLiteral("打印"), m_list);
    QObject::connect(print, &QAction::triggered, m_list, [this] { Print(); });
    m_list->AddCommand(print);
    auto* preview = new QAction(QStringLiteral("预览"), m_list);
    QObject::connect(preview, &QAction::triggered, m_list, [this] { Preview(); });
    m_list->AddCommand(preview);
    auto* menu = new QMenu(m_list);
    const QList<QPair<QString, CListExport::Kind>> kinds{{QStringLiteral("导出到Excel"), CListExport::Xlsx},
                                                         {QStringLiteral("导出到Html"), CListExport::Html},
                                                         {QStringLiteral("导出到文本"), CListExport::Text}};
    for (const auto& [text, kind] : kinds) {
        QAction* a = menu->addAction(text);
        // kind = kind copies the structured binding into the lambda, giving each menu entry its
        // own value.
        QObject::connect(a, &QAction::triggered, m_list, [this, kind = kind] { Export(kind); });
    }
    auto* exportAction = new QAction(QStringLiteral("导出"), m_list);
    exportAction->setMenu(menu);
    m_list->AddCommand(exportAction);
}

bool CGuardedListOutput::Print() {
    if (!m_may())
        return false;
    m_list->Print();
    return true;
}

bool CGuardedListOutput::Preview() {
    if (!m_may())
        return false;
    m_list->Preview();
    return true;
}

bool CGuardedListOutput::Export(CListExport::Kind kind) {
    if (!m_may())
        return false;
    // The proposed file name is the list title. An empty path, as on cancel, returns false without
    // writing anything.
    const QString path = Prompt().ChooseSaveFile(m_exportTitle, CListExport::Filter(kind), m_list->Title());
    return !path.isEmpty() && m_list->ExportTo(kind, path);
}
