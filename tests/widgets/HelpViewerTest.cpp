/*
 * Checks the help pages built into the :/help resource folder. The topics the program opens by
 * name must exist, each page must have a title, and each link must point to another page in the
 * folder. It also checks that a viewer shows a page, follows a relative link, refuses a path
 * leading out of the folder, and reports a missing topic through the prompt.
 */
#include "widgets/ui/HelpViewer.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Only .htm files directly in the folder count as pages, so a link to anything else fails the
// check below.
QStringList pages() {
    return QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.htm")}, QDir::Files);
}

// The topics the windows open by name.
TEST(HelpViewerTest, EveryTopicTheProgramOpensAndEveryLinkIsAPage) {
    for (const char* topic : {"目录.htm", "如何票据查询.htm", "票据打印.htm", "用户管理.htm", "用户权限.htm"})
        EXPECT_TRUE(CHelpViewer::HasTopic(QString::fromUtf8(topic))) << topic;
    const QStringList all = pages();
    ASSERT_FALSE(all.isEmpty());
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& page : all) {
        QFile file(":/help/" + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains("<title>")) << page.toStdString();
        // Each href value must be a bare page name from the list; a link with a folder or an
        // anchor would not match.
        for (const QRegularExpressionMatch& m : link.globalMatch(text))
            EXPECT_TRUE(all.contains(m.captured(1)))
                << page.toStdString() << " -> " << m.captured(1).toStdString();
    }
}

TEST(HelpViewerTest, ShowsAPageFollowsItsLinksAndNamesAMissingOne) {
    CHelpViewer viewer;
    ASSERT_TRUE(viewer.ShowTopic(CHelpViewer::IndexTopic()));
    EXPECT_EQ(viewer.Browser()->documentTitle(), "帮助目录");
    EXPECT_EQ(viewer.windowTitle(), "帮助 - 帮助目录");
    viewer.Browser()->setSource(QUrl("如何票据查询.htm"));
    EXPECT_EQ(viewer.Browser()->documentTitle(), "如何票据查询");
    // A name containing .. must not reach a file outside the help pages.
    EXPECT_FALSE(viewer.ShowTopic("../secret.htm"));

    CScriptedPrompt prompt;
    // The scripted prompt is set only around Open, so later tests do not see it.
    SetPrompt(&prompt);
    CHelpViewer::Open("没有这一页.htm");
    SetPrompt(nullptr);
    EXPECT_EQ(prompt.Messages(), QStringList({"找不到帮助页“没有这一页.htm”。"}));
}

} // namespace
