#pragma once

#include "print/NotePrintContext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CFormex;

// One base-data group of the open note: the parts that take their values from one archive, and the
// archive's rows with one value per part ("DropDownInfo" of the printing window).
struct NoteDropDownStruct {
    QString groupName;
    QString className;
    QList<int> parts;
    QList<QStringList> rows; // per row, the value of each of PARTS
};

// What the printing window fills into a note, by mode: system values, default texts, the base-data lists,
// the note numbers, the payer data of a registered number and the automatic numbers.
class CNotePrintFill {
public:
    CNotePrintFill(CFormex& formex, const NotePrintContextStruct& context, const NotePrintEnvStruct& env);

    // Everything the mode fills on opening.
    void OnOpen();
    // "新开票": value-bearing parts emptied, default texts, then numbers, payer data, automatic numbers and
    // system values again.
    void NewNote();
    // A part's value changed: a row chosen in a group fills the group's other parts; a new payer account
    // offers its numbers; a number of the register brings its payer data and preset password.
    void OnPartChanged(int part);

    // The unit picker chose UNITID for PART: the parts of PART's base-data group bound to the unit's ten
    // fields ("单位名称", "地址", "邮编", "开户银行", "账号", "联系人", "电话", "传真", "省", "市县") take
    // its values; PART itself, when bound to none of them, takes the unit's name.
    void FillUnit(int part, int unitId);
    // A row was chosen in PART's list of base data: its field (looked up by caption in the part's class)
    // names the archive column, and the archive's row holding the part's value fills the other parts of the
    // group, as the archive stands now. The field's ID; 0 after a message when the class lacks it.
    int OnBaseFieldChosen(int part, const QString& field);

    void FillSystemValues();
    void FillDefaultTexts(bool onlyEmpty);
    void FillDropDowns();
    void FillNoteNumbers();
    void FillPayerData();
    const QList<NoteDropDownStruct>& DropDowns() const { return m_dropDowns; }

private:
    int PartOfKey(const QString& key) const;

    CFormex& m_formex;
    const NotePrintContextStruct& m_ctx;
    const NotePrintEnvStruct& m_env;
    QList<NoteDropDownStruct> m_dropDowns;
    bool m_filling = false;
};
