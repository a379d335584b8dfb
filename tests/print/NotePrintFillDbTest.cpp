#include "PrintFixture.h"

#include "billform/BillTypes.h"
#include "billform/Formex.h"
#include "print/NoteBaseDataSave.h"
#include "print/NotePrintFill.h"
#include "register/NoteManageInfo.h"
#include "register/NoteRelateExtInfo.h"
#include "register/RegisterSeams.h"

namespace {
const QString kNote = "{0D0E0F10-0000-4000-8000-00000000F111}";

// Bank accounts of the journals, as the register reaches them.
class StandInJournal : public IRegisterJournal {
public:
    QList<JournalAcctStruct> accts;
    bool BankAcct(int id, JournalAcctStruct& acct) override {
        for (const JournalAcctStruct& a : accts)
            if (a.id == id) {
                acct = a;
                return true;
            }
        return false;
    }
    QList<JournalAcctStruct> BankAccts() override { return accts; }
    QList<JournalAcctStruct> CashAccts() override { return {}; }
    bool MayChange(int) override { return true; }
    bool CancelEntry(int) override { return true; }
    bool RestoreEntry(int) override { return true; }
    QList<int> MakeEntries(const JournalRequestStruct&) override { return {}; }
    bool NeedWriteOff() override { return false; }
    bool NoteAcctFilter(int) override { return false; }
};

// What the printing window fills into a note: the payee group bound to the counterparty units, a purpose
// bound to its archive, and the register's number and payer parts.
class NotePrintFillTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        if (IsSkipped())
            return;
        formex.SetDocument(CBillDocument());
        formex.SetBillWidth(2000);
        formex.SetBillHeight(1200);
        payee = Bound(PartDropDown, "收款人", "收款", "往来单位", "单位名称");
        payeeAcct = Bound(PartDropDown, "收款账号", "收款", "往来单位", "账号");
        payeeBank = Bound(PartDropDown, "收款行", "收款", "往来单位", "开户银行");
        purpose = Bound(PartDropDown, "用途", "用途", "票据用途", "票据用途");
        number = Bound(PartDropDown, "票据号码", {}, {}, {});
        payerAcct = Bound(PartEdit, "出票人账号", {}, {}, {});
        payerBank = Bound(PartEdit, "付款行名称", {}, {}, {});
        ASSERT_TRUE(CNoteRelateExtInfo(0, &Db()).Save(
            kNote, {{"票据号码", "NoteNumber"}, {"出票人账号", "PayerAcct"}, {"付款行名称", "PayerBank"}}));
        for (const auto& [name, acct, bank] :
             {std::tuple{"华东机械有限公司", "6222000011112222", "工商银行城东支行"},
              std::tuple{"江南纺织厂", "4100200030004000", "农业银行江南分理处"}})
            ASSERT_TRUE(Db().Execute("INSERT INTO CN_Unit (LevelID, UnitName, BankName, Account, Person, "
                                     "Phone, Fax, Address, PostCode, Province, City, Type, IsCancel) VALUES "
                                     "(0, ?, ?, ?, '王五', '0571-1234', '0571-5678', '城东路1号', '310000', "
                                     "'浙江', '杭州', 0, 0)",
                                     {QString(name), QString(bank), QString(acct)}));
        ASSERT_TRUE(
            Db().Execute("INSERT INTO CN_Purpose (LevelID, PurposeName, IsCancel) VALUES (0, '货款', 0)"));
        ctx.noteId = kNote;
        env.connection = &Db();
        env.userName = "出纳";
    }
    void TearDown() override {
        CRegisterSeams::SetJournal(nullptr);
        PrintFixture::TearDown();
    }
    int Bound(int type, const QString& name, const QString& group, const QString& cls, const QString& field) {
        const int id = formex.AddPart(type, 100, 80 * (formex.PartIds().size() + 1), 900,
                                      80 * (formex.PartIds().size() + 1) + 60);
        formex.SetPartName(id, name);
        formex.SetPartProperty(id, "groupName", group);
        formex.SetPartProperty(id, "baseClass", cls);
        formex.SetPartProperty(id, "baseField", field);
        return id;
    }
    QString Text(int part) const { return formex.GetPartText(part); }

    CFormex formex;
    NotePrintContextStruct ctx;
    NotePrintEnvStruct env;
    int payee = 0, payeeAcct = 0, payeeBank = 0, purpose = 0, number = 0, payerAcct = 0, payerBank = 0;
};

// The group's lists come from the archive; a value typed or chosen fills the group's other parts, and the
// chosen field is looked up by its caption in the part's class, reading the archive as it stands now.
TEST_F(NotePrintFillTest, BaseDataGroupsFillFromTheirArchive) {
    CNotePrintFill fill(formex, ctx, env);
    fill.FillDropDowns();
    ASSERT_EQ(fill.DropDowns().size(), 2);
    const NoteDropDownStruct& units = fill.DropDowns()[0];
    EXPECT_EQ(units.className, "往来单位");
    EXPECT_EQ(units.parts, QList<int>({payee, payeeAcct, payeeBank}));
    EXPECT_EQ(formex.GetPartItems(payee), QStringList({"华东机械有限公司", "江南纺织厂"}));
    EXPECT_EQ(formex.GetPartItems(purpose), QStringList({"货款"}));

    formex.SetPartText(payee, "江南纺织厂");
    fill.OnPartChanged(payee);
    EXPECT_EQ(Text(payeeAcct), "4100200030004000");
    EXPECT_EQ(Text(payeeBank), "农业银行江南分理处");

    // The archive changed after the note opened: choosing the row again reads it afresh.
    ASSERT_TRUE(Db().Execute("UPDATE CN_Unit SET Account = '4100999' WHERE UnitName = '江南纺织厂'"));
    const int field = fill.OnBaseFieldChosen(payee, "单位名称");
    EXPECT_EQ(field,
              Count("SELECT ID FROM CN_BaseFieldPro WHERE ClassID = 6 AND FieldShowName = '单位名称'"));
    EXPECT_GT(field, 0);
    EXPECT_EQ(Text(payeeAcct), "4100999");
    EXPECT_TRUE(m_prompt.Messages().isEmpty()) << m_prompt.Messages().join('|').toStdString();

    // A binding to a field the class no longer has is named, and nothing changes.
    formex.SetPartProperty(payee, "baseField", "单位简称");
    formex.SetPartText(payeeAcct, "不动");
    EXPECT_EQ(fill.OnBaseFieldChosen(payee, "单位简称"), 0);
    EXPECT_EQ(Text(payeeAcct), "不动");
    EXPECT_TRUE(m_prompt.Saw(
        "部件“收款人”的基础数据项目“单位简称”在基础数据“往来单位”中不存在，请在模板中重新设置。"));
}

// The unit picker fills every part of the group bound to one of the unit's ten fields.
TEST_F(NotePrintFillTest, UnitPickerFillsTheUnitFields) {
    const QList<std::pair<const char*, const char*>> fields = {
        {"地址", "城东路1号"}, {"邮编", "310000"}, {"联系人", "王五"}, {"电话", "0571-1234"},
        {"传真", "0571-5678"}, {"省", "浙江"},     {"市县", "杭州"}};
    QList<int> parts;
    for (const auto& [field, value] : fields)
        parts << Bound(PartDropDown, QString("收款%1").arg(field), "收款", "往来单位", field);
    const int unit = Count("SELECT ID FROM CN_Unit WHERE UnitName = '华东机械有限公司'");
    CNotePrintFill(formex, ctx, env).FillUnit(payee, unit);
    EXPECT_EQ(Text(payee), "华东机械有限公司");
    EXPECT_EQ(Text(payeeAcct), "6222000011112222");
    EXPECT_EQ(Text(payeeBank), "工商银行城东支行");
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(Text(parts[i]), fields[i].second) << fields[i].first;
    EXPECT_EQ(Text(purpose), ""); // another group
}

// After a print the group's new row goes into an archive that saves automatically, by the class's flags.
TEST_F(NotePrintFillTest, NewBaseDataRowsAreAddedByTheClassFlags) {
    struct Case {
        const char* value;
        int isAsk;
        bool noKey;
        PromptAnswer answer;
        int added;
        const char* message;
    };
    const QList<Case> cases = {
        {"设备款", 1, false, PromptAnswer::Yes, 1,
         "您有新的数据可以自动添加到  “基础数据表：票据用途” 中。\n是否要自动增加？"},
        {"咨询费", 1, false, PromptAnswer::No, 0,
         "您有新的数据可以自动添加到  “基础数据表：票据用途” 中。\n是否要自动增加？"},
        {"运输费", 0, false, PromptAnswer::No, 1, nullptr},
        {"货款", 1, false, PromptAnswer::No, 0, nullptr}, // the archive holds it already: not offered
        {"租金", 0, true, PromptAnswer::Yes, 0, "字段没有一个是主键"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m_prompt.Clear();
        if (c.message && QString::fromUtf8(c.message).contains("是否要自动增加"))
            m_prompt.QueueAnswer(c.answer); // only a question takes an answer
        ASSERT_TRUE(Db().Execute("UPDATE CN_LevelClass SET IsAsk = ? WHERE ClassID = 4", {c.isAsk}));
        ASSERT_TRUE(Db().Execute("UPDATE CN_BaseFieldPro SET IsKey = ? WHERE ClassID = 4 AND Fieldname = "
                                 "'PurposeName'",
                                 {c.noKey ? 0 : 1}));
        const int before = Count("SELECT COUNT(*) FROM CN_Purpose WHERE PurposeName = ?", {c.value});
        formex.SetPartText(purpose, c.value);
        CNoteBaseDataSave(formex, Db()).Run();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_Purpose WHERE PurposeName = ?", {c.value}) - before,
                  c.added);
        if (c.message) {
            ASSERT_EQ(m_prompt.Messages().size(), 1);
            EXPECT_TRUE(m_prompt.Messages()[0].contains(QString::fromUtf8(c.message)))
                << m_prompt.Messages()[0].toStdString();
        } else {
            EXPECT_TRUE(m_prompt.Messages().isEmpty()) << m_prompt.Messages().join('|').toStdString();
        }
    }
}

// The number list offers the blank numbers of the payer account's register accounts; a registered number
// brings its payer account and bank.
TEST_F(NotePrintFillTest, NumbersFollowThePayerAccount) {
    StandInJournal journal;
    journal.accts = {{11, "基本户", "1001", "工商银行", false, false},
                     {12, "一般户", "2002", "建设银行", false, false}};
    CRegisterSeams::SetJournal(&journal);
    CNoteManageInfo info(&Db());
    const QDateTime now(QDate(2026, 12, 13), QTime(9, 0));
    QList<int> accts;
    for (const auto& [bank, first] : {std::pair{11, "A0001"}, std::pair{12, "B0001"}}) {
        ManageAcctInfoStruct acct;
        acct.manageAcctName = QString("支票%1").arg(bank);
        acct.acctId = bank;
        acct.noteIds = {kNote};
        ASSERT_GT(info.AddAcct(acct), 0);
        accts << acct.id;
        const QString f = QString::fromUtf8(first);
        ASSERT_TRUE(info.InsertNumbers(acct.id, {{f, ""}, {f.left(4) + "2", ""}}, now));
    }
    ctx.mode = 0;
    CNotePrintFill fill(formex, ctx, env);
    fill.FillNoteNumbers();
    EXPECT_EQ(formex.GetPartItems(number), QStringList({"A0001", "A0002", "B0001", "B0002"}));
    EXPECT_EQ(Text(number), "A0001");
    fill.FillPayerData();
    EXPECT_EQ(Text(payerAcct), "1001");
    EXPECT_EQ(Text(payerBank), "工商银行");

    // Another payer account offers its own numbers; a number of the other account brings its payer data.
    formex.SetPartText(payerAcct, "2002");
    formex.SetPartText(number, "");
    fill.OnPartChanged(payerAcct);
    EXPECT_EQ(formex.GetPartItems(number), QStringList({"B0001", "B0002"}));
    EXPECT_EQ(Text(number), "B0001");
    formex.SetPartText(number, "A0002");
    fill.OnPartChanged(number);
    EXPECT_EQ(Text(payerAcct), "1001");
    EXPECT_EQ(Text(payerBank), "工商银行");
}
} // namespace
