/*
 * Checks, on the print fixture's database, the per-user parameter rows the device settings use and
 * the sealing of stored passwords. It also checks the refusal when the workstation key no longer
 * matches and the table of notes marked for the device. Settings are keyed by name and user id,
 * with a caption stored beside each value; secret values are stored with the S1: prefix and opened
 * again when read. Note marks are rows holding 1 or 0 that are updated in place, and failures to
 * write them are reported through the prompt.
 */
#include "../print/PrintFixture.h"

#include "platform/SecretBox.h"
#include "pwdmachine/JRSigners.h"
#include "pwdmachine/PwdMachineBaseClass.h"
#include "pwdmachine/SetNoteUsePwdMach.h"
#include "register/PayPwVault.h"

#include <QFile>

using PwdMachineSettingsTest = PrintFixture;

TEST_F(PwdMachineSettingsTest, PerUserRowsWithCaptions) {
    // User ids 3 and 4 share the table, so each reads only its own rows.
    CPwdMachineBaseClass mine(&Db(), 3), other(&Db(), 4);
    ASSERT_TRUE(mine.SaveIntSetting("HXPM_ComNum", 2, "密码器端口号"));
    // Saving the same name twice updates the one row: the count below stays 1 and the value read
    // is 5.
    ASSERT_TRUE(mine.SaveIntSetting("HXPM_ComNum", 5, "密码器端口号"));
    ASSERT_TRUE(mine.SaveBoolSetting("JRPM_IsAssessor", true, "是否有审核人"));
    ASSERT_TRUE(other.SaveSetting("HXAccount1", "6222", "HX帐号1"));
    EXPECT_EQ(mine.ReadIntSetting("HXPM_ComNum"), 5);
    EXPECT_TRUE(mine.ReadBoolSetting("JRPM_IsAssessor"));
    EXPECT_FALSE(other.ReadBoolSetting("JRPM_IsAssessor"));
    // Missing rows read as 0, false or an empty string.
    EXPECT_EQ(other.ReadIntSetting("HXPM_ComNum"), 0);
    EXPECT_EQ(mine.ReadSetting("HXAccount1"), "");
    EXPECT_EQ(other.ReadSetting("HXAccount1"), "6222");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_AcctParam WHERE ParaName='HXPM_ComNum'"), 1);
    EXPECT_EQ(Db().QueryString("SELECT PF FROM CN_AcctParam WHERE ParaName='JRPM_IsAssessor' AND UserID=3"),
              "是否有审核人");
    // A true bool is stored as the text 1, and the caption goes in PF.
    EXPECT_EQ(Db().QueryString("SELECT ParaValue FROM CN_AcctParam WHERE ParaName='JRPM_IsAssessor'"), "1");
}

TEST_F(PwdMachineSettingsTest, SignerPasswordsAreSealedAndOldClearOnesResealed) {
    CPwdMachineSettings settings(&Db(), 1);
    // As an older release left it: in the clear.
    ASSERT_TRUE(settings.Save("JRPM_SignatoryPwd", "135790", "签发人密码"));
    JRSignersStruct s;
    QString error;
    ASSERT_TRUE(s.Load(settings, &error));
    EXPECT_EQ(s.signatoryPwd, "135790");
    // A plain value loads as it is and is flagged clear until it is saved again.
    EXPECT_TRUE(settings.IsClear("JRPM_SignatoryPwd"));
    s.enabled = true;
    s.signatoryNum = 2;
    s.hasAccredit = true;
    s.accreditNum = 1;
    s.accreditPwd = "12345678";
    // Saving reseals every password field, including the old clear one, and neither plain password
    // may appear in what is stored.
    ASSERT_TRUE(s.Save(settings, &error)) << error.toStdString();
    for (const char* key : {"JRPM_SignatoryPwd", "JRPM_AccreditPwd"}) {
        const QString stored = settings.Read(key);
        EXPECT_TRUE(stored.startsWith("S1:")) << key;
        EXPECT_FALSE(stored.contains("135790") || stored.contains("12345678")) << key;
    }
    EXPECT_FALSE(settings.IsClear("JRPM_SignatoryPwd"));
    JRSignersStruct back;
    ASSERT_TRUE(back.Load(settings, &error));
    EXPECT_EQ(back.signatoryPwd, "135790");
    EXPECT_EQ(back.accreditPwd, "12345678");
    // An 8-character accreditor password loads back as the card variant.
    EXPECT_TRUE(back.CardVariant());
}

TEST_F(PwdMachineSettingsTest, AnotherKeyRefusesInsteadOfSendingGarbage) {
    CPwdMachineSettings settings(&Db(), 1);
    ASSERT_TRUE(settings.SaveSecret("HXAccount1Pwd", "123456", "HX帐号1密码"));
    const QString before = settings.Read("HXAccount1Pwd");
    // This workstation now holds another key than the account set's.
    ASSERT_TRUE(CSecretBox::WriteKeyFile(CPayPwVault::KeyPath(), CSecretBox::NewKey()));
    CPwdMachineSettings again(&Db(), 1);
    QString plain;
    // Reading fails with an empty result and an error instead of returning undecoded bytes; saving
    // is refused too and leaves the stored value as it was.
    EXPECT_FALSE(again.ReadSecret("HXAccount1Pwd", plain));
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_FALSE(again.ErrorText().isEmpty());
    EXPECT_FALSE(again.SaveSecret("HXAccount1Pwd", "654321", "HX帐号1密码"));
    EXPECT_EQ(again.Read("HXAccount1Pwd"), before);
    QFile::remove(CPayPwVault::KeyPath());
}

TEST_F(PwdMachineSettingsTest, NoteStatusRowsAndFailures) {
    CSetNoteUsePwdMach notes(&Db());
    // An unmarked note has no row and reads as an empty string.
    EXPECT_EQ(notes.Status("{A}"), "");
    ASSERT_TRUE(notes.SetUse("{A}"));
    ASSERT_TRUE(notes.SetUse("{B}"));
    ASSERT_TRUE(notes.SetNoUse("{C}"));
    EXPECT_EQ(notes.Status("{A}"), "1");
    EXPECT_EQ(notes.Status("{C}"), "0");
    // Unmarking updates the row to 0 rather than deleting it, so three rows remain and only B is
    // listed as in use.
    ASSERT_TRUE(notes.SetNoUse("{A}"));
    EXPECT_EQ(notes.Status("{A}"), "0");
    EXPECT_EQ(notes.NotesInUse(), QStringList{"{B}"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_SetNotePwdMachine"), 3);
    EXPECT_TRUE(m_prompt.Messages().isEmpty());

    // With the table gone, both calls return false and prompt, the save failure first and the
    // delete failure second.
    ASSERT_TRUE(Db().Execute("DROP TABLE CN_SetNotePwdMachine"));
    EXPECT_FALSE(notes.SetUse("{A}"));
    EXPECT_FALSE(notes.SetNoUse("{A}"));
    EXPECT_EQ(m_prompt.Messages(), (QStringList{"保存失败", "删除失败"}));
}
