/*
 * Builds and saves the unit editor. The constructor makes sure the unit class has its default
 * fields and builds the form. The form holds fixed text columns, province and city lists, two kind
 * check boxes, user-added columns and an accounts table. It then loads an existing unit or presets
 * the kinds. m_edits keys every line edit by lower-case column name, and Values() and Save() read
 * through that map. Save stores the unit first, then replaces its bank accounts with the table
 * rows under the saved unit's ID.
 */
#include "basedata/ui/DlgBaseUnit.h"

#include "basedata/BaseClass.h"
#include "basedata/BaseUnit.h"
#include "basedata/ui/BaseUiText.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The fixed text columns in form order. Their index selects the default caption below and the
// length limit in Build, so both lists must stay aligned.
const QStringList kTextColumns = {"UnitName", "MCode",  "Address", "PostCode", "BankName",
                                  "Account",  "Person", "Phone",   "Fax"};
const QStringList kDefaultCaptions = {"单位名称", "助记码", "地址", "邮编", "开户银行",
                                      "账号",     "联系人", "电话", "传真"};
} // namespace

CDlgBaseUnit::CDlgBaseUnit(CBaseUnit& units, int levelId, int unitId, QWidget* parent)
    : CDlgBaseEdit(QStringLiteral("往来单位"), parent), m_units(units), m_levelId(levelId), m_unitId(unitId) {
    CBaseClass classes(&units.Connection());
    // Default fields are ensured before listing, so captions and user columns come from the
    // complete field list.
    classes.EnsureDefaultFields(BaseClassID::Unit);
    Build(classes.ListVisibleFields(BaseClassID::Unit));
    if (unitId > 0)
        Load(unitId);
    else {
        // A new unit's kind boxes follow the store's kind: 1 leaves only pay checked, 0 only
        // receive, and any other value checks both.
        m_receive->setChecked(units.Kind() != 1);
        m_pay->setChecked(units.Kind() != 0);
    }
    // Watched only after loading, because the check boxes and combo boxes signal programmatic
    // changes too; watching earlier would mark a freshly opened unit modified.
    WatchEdits();
}

void CDlgBaseUnit::Build(const QList<BaseFieldStruct>& fields) {
    QMap<QString, QString> captions;
    for (const BaseFieldStruct& f : fields) {
        // Captions are keyed by lower-case field name so the fixed columns can find a user-set
        // caption. Each field with IsUserColumn also gets its own box further down.
        captions.insert(f.fieldName.toLower(), f.fieldShowName);
        if (f.IsUserColumn())
            m_userFields << f;
    }
    auto* form = new QFormLayout;
    for (int i = 0; i < kTextColumns.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(kTextColumns[i]);
        // Indexes 0 and 2 to 5 (UnitName, Address, PostCode, BankName, Account) allow 200
        // characters; MCode, Person, Phone and Fax allow 50.
        edit->setMaxLength(i == 0 || (i >= 2 && i <= 5) ? 200 : 50);
        m_edits.insert(kTextColumns[i].toLower(), edit);
        // A caption from the field list wins; otherwise the default at the same index is used.
        form->addRow(captions.value(kTextColumns[i].toLower(), kDefaultCaptions[i]), edit);
    }
    m_province = new QComboBox(this);
    m_province->setObjectName(QStringLiteral("Province"));
    m_province->setEditable(true);
    // An empty first entry lets the province be left blank.
    m_province->addItem(QString());
    m_province->addItems(m_units.ListProvinces());
    m_city = new QComboBox(this);
    m_city->setObjectName(QStringLiteral("City"));
    m_city->setEditable(true);
    // Changing the province refills the city list while keeping the current city text.
    connect(m_province, &QComboBox::currentTextChanged, this, &CDlgBaseUnit::FillCities);
    form->addRow(captions.value("province", QStringLiteral("省")), m_province);
    form->addRow(captions.value("city", QStringLiteral("市县")), m_city);

    auto* kinds = new QHBoxLayout;
    m_receive = new QCheckBox(QStringLiteral("收款单位 "), this);
    m_receive->setObjectName(QStringLiteral("receive"));
    m_pay = new QCheckBox(QStringLiteral("付款单位"), this);
    m_pay->setObjectName(QStringLiteral("pay"));
    kinds->addWidget(m_receive);
    kinds->addWidget(m_pay);
    kinds->addStretch();
    form->addRow(QStringLiteral("收款/付款："), kinds);

    // User columns are created after the fixed ones, so they appear below the kind boxes; only
    // text columns with a positive width get a length limit.
    for (const BaseFieldStruct& f : m_userFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(f.ColumnName());
        if (f.fieldDataType == BaseDataType::Text && f.fieldWidth > 0)
            edit->setMaxLength(f.fieldWidth);
        m_edits.insert(f.ColumnName().toLower(), edit);
        form->addRow(f.fieldShowName, edit);
    }
    Body()->addLayout(form);

    auto* group = new QGroupBox(QStringLiteral("其他银行账号"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_accounts = new QTableWidget(0, 2, group);
    m_accounts->setObjectName(QStringLiteral("accounts"));
    m_accounts->setHorizontalHeaderLabels({QStringLiteral("开户银行"), QStringLiteral("账号")});
    m_accounts->horizontalHeader()->setStretchLastSection(true);
    m_accounts->setMinimumHeight(110);
    groupLayout->addWidget(m_accounts);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("增加账号"), group);
    auto* remove = new QPushButton(QStringLiteral("删除账号"), group);
    // Adding or removing a row does not pass through the watched item signal, so these buttons
    // mark the editor modified themselves.
    connect(add, &QPushButton::clicked, this, [this] {
        AddAccountRow();
        SetModified();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_accounts->currentRow() >= 0) {
            m_accounts->removeRow(m_accounts->currentRow());
            SetModified();
        }
    });
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    groupLayout->addLayout(buttons);
    Body()->addWidget(group);
}

void CDlgBaseUnit::AddAccountRow(const QString& bank, const QString& account) {
    const int row = m_accounts->rowCount();
    m_accounts->insertRow(row);
    // Both cells are created even when empty, so item() finds them later; Save still copes with a
    // missing cell.
    m_accounts->setItem(row, 0, new QTableWidgetItem(bank));
    m_accounts->setItem(row, 1, new QTableWidgetItem(account));
}

void CDlgBaseUnit::FillCities(const QString& province) {
    // The current city text is kept across the refill, so a city typed or loaded before the
    // province changes survives even when it is not in the new list.
    const QString current = m_city->currentText();
    m_city->clear();
    m_city->addItem(QString());
    m_city->addItems(m_units.ListCities(province));
    m_city->setCurrentText(current);
}

void CDlgBaseUnit::Load(int unitId) {
    BaseItemStruct unit;
    // An unknown ID leaves the form empty and both kind boxes unchecked.
    if (!m_units.GetItem(unitId, unit))
        return;
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        it.value()->setText(unit.Text(it.key()));
    m_province->setCurrentText(unit.Text("Province"));
    // The city list is refilled for the loaded province before the loaded city is selected.
    FillCities(unit.Text("Province"));
    m_city->setCurrentText(unit.Text("City"));
    // CBaseUnit splits the stored Type back into the two check boxes.
    const int type = unit.Value("Type").toInt();
    m_receive->setChecked(CBaseUnit::IsReceive(type));
    m_pay->setChecked(CBaseUnit::IsPay(type));
    for (const UnitAcctStruct& a : m_units.ListAccounts(unitId))
        AddAccountRow(a.bankName, a.account);
    m_levelId = unit.levelId;
}

QList<BaseValueStruct> CDlgBaseUnit::Values() const {
    QList<BaseValueStruct> values;
    // Fixed columns come first in kTextColumns order, with only UnitName passing true as the third
    // argument. The province, city and kind follow, then the user columns.
    for (const QString& column : kTextColumns)
        values << BaseValueStruct::Text(column, m_edits.value(column.toLower())->text().trimmed(),
                                        column == QStringLiteral("UnitName"));
    values << BaseValueStruct::Text("Province", m_province->currentText().trimmed())
           << BaseValueStruct::Text("City", m_city->currentText().trimmed())
           << BaseValueStruct::Int("Type", CBaseUnit::TypeOf(m_receive->isChecked(), m_pay->isChecked()));
    for (const BaseFieldStruct& f : m_userFields)
        values << BaseValueStruct::FromField(f, m_edits.value(f.ColumnName().toLower())->text().trimmed());
    return values;
}

bool CDlgBaseUnit::Save() {
    QLineEdit* name = m_edits.value("unitname");
    // Only the name is required, and a name made of spaces counts as empty.
    if (name->text().trimmed().isEmpty()) {
        Prompt().Message(BaseUiText::EmptyUnitName());
        name->setFocus();
        return false;
    }
    for (const BaseFieldStruct& f : m_userFields) {
        QLineEdit* edit = m_edits.value(f.ColumnName().toLower());
        // User columns are checked on the untrimmed text here, while Values() stores trimmed text.
        const QString problem = BaseValueStruct::FromField(f, edit->text()).Problem();
        if (!problem.isEmpty()) {
            Prompt().Message(BaseUiText::BadValue(f.fieldShowName, problem));
            edit->setFocus();
            return false;
        }
    }
    const QList<BaseValueStruct> values = Values();
    int id = m_unitId;
    const int result =
        m_unitId > 0 ? m_units.UpdateItem(m_unitId, values) : m_units.AddItem(m_levelId, values);
    // A duplicate keeps the dialog open with the name box focused.
    if (result == kBaseDuplicate) {
        Prompt().Message(BaseUiText::Duplicate(name->text().trimmed()));
        name->setFocus();
        return false;
    }
    if (result <= 0) {
        Prompt().Message(BaseUiText::SaveFailed(m_units.Connection().ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    // A new unit takes the ID returned by AddItem. An update keeps m_unitId, whatever positive
    // value UpdateItem returns.
    if (m_unitId <= 0)
        id = result;
    QList<UnitAcctStruct> accounts;
    for (int r = 0; r < m_accounts->rowCount(); ++r) {
        UnitAcctStruct a;
        a.unitId = id;
        // A missing cell is saved as empty text, and blank rows are saved too.
        a.bankName = m_accounts->item(r, 0) ? m_accounts->item(r, 0)->text().trimmed() : QString();
        a.account = m_accounts->item(r, 1) ? m_accounts->item(r, 1)->text().trimmed() : QString();
        accounts << a;
    }
    // If the accounts fail, the unit row already written stays stored while the dialog remains
    // open.
    if (!m_units.SaveAccounts(id, accounts)) {
        Prompt().Message(BaseUiText::SaveFailed(m_units.Connection().ErrorText()), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return false;
    }
    // Remembering the ID makes a second save from the same dialog an update rather than a new
    // unit.
    m_unitId = id;
    SetSavedID(id);
    return true;
}
