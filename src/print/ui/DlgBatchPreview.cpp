/*
 * Shows batch print pages one image at a time in a scroll area. The previous and next buttons call
 * ShowPage with the current index minus or plus one, and ShowPage clamps the index and updates the
 * count text and both buttons. A null image stands for a page that could not be laid out and is
 * shown as a message.
 */
#include "print/ui/DlgBatchPreview.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CDlgBatchPreview::CDlgBatchPreview(const QList<QImage>& pages, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_page(new QLabel(this)), m_count(new QLabel(this)),
      m_previous(new QPushButton(QStringLiteral("上一页"), this)),
      m_next(new QPushButton(QStringLiteral("下一页"), this)) {
    setWindowTitle(QStringLiteral("预览"));
    m_page->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_page);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);
    connect(m_previous, &QPushButton::clicked, this, [this] { ShowPage(m_current - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { ShowPage(m_current + 1); });
    auto* top = new QHBoxLayout;
    top->addWidget(m_previous);
    top->addWidget(m_next);
    top->addWidget(m_count, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(900, 640);
    ShowPage(0);
}

void CDlgBatchPreview::ShowPage(int index) {
    // With no pages both buttons are disabled and m_current stays -1.
    if (m_pages.isEmpty()) {
        m_count->setText(QStringLiteral("没有要打印的票据。"));
        m_previous->setEnabled(false);
        m_next->setEnabled(false);
        return;
    }
    // Out-of-range requests are clamped. For example, with 3 pages, index 5 shows index 2, and -1
    // shows index 0.
    m_current = qBound(0, index, int(m_pages.size()) - 1);
    m_count->setText(QStringLiteral("第 %1 页，共 %2 页").arg(m_current + 1).arg(m_pages.size()));
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < m_pages.size());
    const QImage& image = m_pages[m_current];
    if (image.isNull()) {
        m_page->setPixmap(QPixmap());
        m_page->setText(QStringLiteral("不能按当前打印参数排版此票据，请检查打印参数设置。"));
        return;
    }
    // The page is drawn one pixel in on an image 2 pixels larger in each dimension that is filled
    // dark gray, which gives it a one-pixel frame.
    QImage framed(image.size() + QSize(2, 2), QImage::Format_RGB32);
    framed.fill(Qt::darkGray);
    QPainter painter(&framed);
    painter.drawImage(1, 1, image);
    painter.end();
    m_page->setPixmap(QPixmap::fromImage(framed));
}
