#include "platform/AppPaths.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;

QFileDevice::Permissions modeOf(const QString& path) {
    // Qt adds the "user" bits of the running user; only the owner/group/other bits matter here.
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// The scratch folder is private when made, and is refused as soon as it is not.
TEST(PrivateFilesTest, ScratchFolderIsCheckedAtEveryUse) {
    const QString folder = CAppPaths::PrivateTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(modeOf(folder), kOwnerFolder);
    EXPECT_EQ(CAppPaths::PrivateTempFile("a.tmp"), folder + "/a.tmp");
    ASSERT_TRUE(QFile::setPermissions(folder, kOwnerFolder | QFileDevice::ReadOther | QFileDevice::ExeOther));
    EXPECT_TRUE(CAppPaths::PrivateTempFolder().isEmpty());
    EXPECT_TRUE(CAppPaths::PrivateTempFile("a.tmp").isEmpty());
    ASSERT_TRUE(QFile::setPermissions(folder, kOwnerFolder));
    EXPECT_EQ(CAppPaths::PrivateTempFolder(), folder);

    QTemporaryDir dir;
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(folder, link));
    EXPECT_FALSE(CPrivateFile::IsPrivateFolder(link)); // a link to a private folder is not one
    EXPECT_FALSE(CPrivateFile::IsPrivateFolder(dir.filePath("missing")));
}

TEST(PrivateFilesTest, CopiesAndFoldersAreTheOwnersAlone) {
    QTemporaryDir dir;
    const QString from = dir.filePath("from");
    QFile f(from);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    f.close();
    ASSERT_TRUE(QFile::setPermissions(from, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString to = dir.filePath("to");
    ASSERT_TRUE(CPrivateFile::Copy(from, to));
    EXPECT_EQ(modeOf(to), kOwnerOnly);
    QString error;
    EXPECT_FALSE(CPrivateFile::Copy(from, dir.filePath("no/such/folder/to"), &error));
    EXPECT_FALSE(error.isEmpty());

    const QString made = dir.filePath("a/b");
    ASSERT_TRUE(CPrivateFile::MakeFolder(made));
    EXPECT_TRUE(CPrivateFile::IsPrivateFolder(made));
}

// Without PAVLIN_HOME the configuration belongs to the user, not to the program's (build) folder.
TEST(PrivateFilesTest, ConfigurationDefaultsToTheUsersFolder) {
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedPavlin = qgetenv("PAVLIN_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("PAVLIN_HOME");
    const QString folder = CAppPaths::ConfigFolder();
    qputenv("HOME", savedHome);
    qputenv("PAVLIN_HOME", savedPavlin);
    EXPECT_EQ(folder, QDir(home.path()).filePath(".config/pavlin"));
    EXPECT_TRUE(CPrivateFile::IsPrivateFolder(folder));
}

} // namespace
