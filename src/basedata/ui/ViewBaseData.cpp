/*
 * Builds the base-data window: a navigation list of captions from archives() beside a stacked
 * widget that starts with one empty placeholder per caption. Each page is built the first time its
 * row is shown, a ticket page for class -1, otherwise an archive page, with class 0 giving the
 * user-class page. m_made runs parallel to the rows and holds nullptr until the page exists.
 * ShowArchive selects a row by caption and lets the navigation signal do the building.
 */
#include "basedata/ui/ViewBaseData.h"

#include "basedata/BaseTypes.h"
#include "basedata/ui/PageBaseArchive.h"
#include "basedata/ui/PageBaseTicket.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>

namespace {
// Class of each caption; 0 is the user-class page, -1 the ticket page.
const QList<std::pair<QString, int>>& archives() {
    static const QList<std::pair<QString, int>> list = {{QStringLiteral("常用摘要"), BaseClassID::Summary},
                                                        {QStringLiteral("结算方式"), BaseClassID::SettleMode},
                                                        {QStringLiteral("核算项目"), BaseClassID::Project},
                                                        {QStringLiteral("票据用途"), BaseClassID::Purpose},
                                                        {QStringLiteral("往来单位"), BaseClassID::Unit},
                                                        {QStringLiteral("币种"), BaseClassID::CurType},
                                                        {QStringLiteral("组织结构"), BaseClassID::Organize},
                                                        {QStringLiteral("自定义数据"), 0},
                                                        {QStringLiteral("券别信息"), -1}};
    return list;
}
} // namespace

CViewBaseData::CViewBaseData(QWidget* parent, CAdoConnection* connection)
    : QWidget(parent), m_connection(connection) {
    setWindowTitle(QStringLiteral("基础资料"));
    auto* layout = new QHBoxLayout(this);
    m_navigation = new QListWidget(this);
    m_navigation->setMaximumWidth(140);
    m_pages = new QStackedWidget(this);
    // One placeholder per caption keeps each stack index equal to its navigation row.
    for (const auto& a : archives()) {
        m_navigation->addItem(a.first);
        m_made << nullptr;
        m_pages->addWidget(new QWidget(m_pages));
    }
    layout->addWidget(m_navigation);
    layout->addWidget(m_pages, 1);
    connect(m_navigation, &QListWidget::currentRowChanged, this, &CViewBaseData::ShowRow);
    // Set after the connect, so the change from no row to row 0 builds and shows the first page
    // during construction.
    m_navigation->setCurrentRow(0);
    resize(1000, 600);
}

QStringList CViewBaseData::Captions() {
    QStringList out;
    for (const auto& a : archives())
        out << a.first;
    return out;
}

void CViewBaseData::ShowRow(int row) {
    // Clearing the navigation selection sends -1, which is ignored.
    if (row < 0 || row >= m_made.size())
        return;
    if (!m_made[row]) {
        const int classId = archives()[row].second;
        QWidget* page = classId < 0 ? static_cast<QWidget*>(new CPageBaseTicket(m_pages, m_connection))
                                    : new CPageBaseArchive(classId, m_pages, m_connection);
        QWidget* placeholder = m_pages->widget(row);
        // Inserting at ROW pushes the placeholder to ROW+1 before it is removed, so the new page
        // ends up at ROW and every other index is unchanged.
        m_pages->insertWidget(row, page);
        m_pages->removeWidget(placeholder);
        // removeWidget only detaches the placeholder, so it is deleted separately.
        placeholder->deleteLater();
        m_made[row] = page;
    }
    m_pages->setCurrentIndex(row);
}

bool CViewBaseData::ShowArchive(const QString& caption) {
    // Only an exact caption match finds a row; unknown captions leave the current page as it is.
    const int row = Captions().indexOf(caption);
    if (row < 0)
        return false;
    m_navigation->setCurrentRow(row);
    return true;
}

QWidget* CViewBaseData::CurrentPage() const {
    // value() yields nullptr both for row -1 and for a row whose page has not been built.
    return m_made.value(m_navigation->currentRow());
}
