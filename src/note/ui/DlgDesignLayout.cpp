/*
 * Dock panel that turns each entry of CNoteDesignCommands::LayoutBar into a push button in a
 * three-column grid and passes the entry's id to RUN when that button is clicked.
 */
#include "note/ui/DlgDesignLayout.h"

#include "note/NoteDesignCommands.h"

#include <QGridLayout>
#include <QPushButton>

CDlgDesignLayout::CDlgDesignLayout(std::function<void(int)> run, QWidget* parent)
    : QDockWidget(QStringLiteral("布局"), parent) {
    setObjectName("DlgDesignLayout");
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(2, 2, 2, 2);
    int i = 0;
    for (const auto& [id, text] : CNoteDesignCommands::LayoutBar()) {
        auto* button = new QPushButton(text, body);
        button->setProperty("commandId", id);
        // id = id copies the binding into the lambda, because a structured binding cannot be
        // captured directly before C++20.
        connect(button, &QPushButton::clicked, this, [run, id = id] { run(id); });
        // Button i sits at row i / 3 and column i % 3, so the fourth button (i = 3) goes to row 1,
        // column 0.
        grid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setWidget(body);
}
