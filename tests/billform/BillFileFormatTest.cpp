/*
 * Checks that CBillFileFormat writes and reads bill documents without loss, that the kept sample
 * files match the documents the builders make, and that damaged or foreign files are refused.
 * SampleJson turns the transfer cheque into a JSON tree, and WithPart and WithRoot change a single
 * value in it to build each damaged file. Each refused file is loaded through a CFormex that
 * already holds the deposit slip. The load must fail, set an error and leave that document
 * unchanged.
 */
#include "billform/BillFileFormat.h"
#include "QtPrinters.h"
#include "SampleBills.h"
#include "billform/Formex.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString SamplePath(const QString& name) {
    // PAVLIN_SOURCE_DIR is a string macro that joins with the literal at compile time.
    return QStringLiteral(PAVLIN_SOURCE_DIR "/samples/") + name;
}

TEST(BillFileFormat, RoundTripKeepsEverything) {
    for (const CBillDocument& doc : {SampleBills::TransferCheque(), SampleBills::DepositSlip()}) {
        CBillDocument copy = doc;
        // Locking the first part and adding a background image puts those fields into the round
        // trip as well.
        copy.Part(copy.Parts().front().Id())->SetLocked(true);
        copy.backImage = SampleBills::LogoPng();
        CBillDocument loaded;
        QString error;
        ASSERT_TRUE(CBillFileFormat::Read(CBillFileFormat::Write(copy), &loaded, &error))
            << error.toStdString();
        EXPECT_TRUE(loaded == copy) << doc.billName.toStdString();
        // Ids survive, and the next new part does not reuse one.
        EXPECT_EQ(loaded.NextId(), copy.NextId());
        // Writing the loaded copy gives the same bytes as writing the original.
        EXPECT_EQ(CBillFileFormat::Write(loaded), CBillFileFormat::Write(copy));
    }
}

// The kept samples are what the builders make; regenerate with PAVLIN_WRITE_SAMPLES=1.
TEST(BillFileFormat, SamplesAreCurrent) {
    const QList<QPair<QString, CBillDocument>> samples = {
        {"transfer-cheque.che", SampleBills::TransferCheque()},
        {"deposit-slip.che", SampleBills::DepositSlip()}};
    for (const auto& [name, doc] : samples) {
        // With the variable set, the samples are rewritten first, and the loads below then check
        // the new files.
        if (qEnvironmentVariableIsSet("PAVLIN_WRITE_SAMPLES")) {
            ASSERT_TRUE(CBillFileFormat::SaveFile(doc, SamplePath(name), nullptr));
        }
        CBillDocument loaded;
        QString error;
        ASSERT_TRUE(CBillFileFormat::LoadFile(SamplePath(name), &loaded, &error)) << error.toStdString();
        EXPECT_TRUE(loaded == doc) << name.toStdString();
    }
}

QJsonObject SampleJson() {
    return QJsonDocument::fromJson(CBillFileFormat::Write(SampleBills::TransferCheque())).object();
}

// A key starting with "props." is set inside the part's props object: "props.lineColor" sets
// props["lineColor"]. Any other key is set on the part itself. QJsonObject and QJsonArray values
// are copies, so each level is stored back into its parent.
QByteArray WithPart(int index, const char* key, const QJsonValue& value) {
    QJsonObject root = SampleJson();
    QJsonArray parts = root["parts"].toArray();
    QJsonObject part = parts[index].toObject();
    if (QByteArray(key).startsWith("props.")) {
        QJsonObject props = part["props"].toObject();
        props[QString(key).mid(6)] = value;
        part["props"] = props;
    } else {
        part[key] = value;
    }
    parts[index] = part;
    root["parts"] = parts;
    return QJsonDocument(root).toJson();
}

QByteArray WithRoot(const char* key, const QJsonValue& value) {
    QJsonObject root = SampleJson();
    root[key] = value;
    return QJsonDocument(root).toJson();
}

// Found by the fuzzer: a 16-bit colour ("#rrrrggggbbbb") must load as what the file will write back.
TEST(BillFileFormat, WideColoursRoundTrip) {
    CBillDocument doc, again;
    QString error;
    ASSERT_TRUE(CBillFileFormat::Read(WithPart(0, "props.lineColor", "#8a3b12555555"), &doc, &error));
    ASSERT_TRUE(CBillFileFormat::Read(CBillFileFormat::Write(doc), &again, &error));
    EXPECT_TRUE(again == doc);
    // Part(1) is the part at index 0. Each 16-bit channel keeps its high byte: 8a3b gives 0x8a,
    // 1255 gives 0x12 and 5555 gives 0x55.
    EXPECT_EQ(doc.Part(1)->Color("lineColor"), QColor(0x8a, 0x12, 0x55));
}

TEST(BillFileFormat, DamagedOrForeignFilesAreRefusedWhole) {
    const QByteArray good = CBillFileFormat::Write(SampleBills::TransferCheque());
    QJsonObject bill = SampleJson()["bill"].toObject();
    // A bill width of 0 makes the "zero width" case.
    bill["width"] = 0;
    const struct {
        const char* what;
        QByteArray bytes;
    } bad[] = {
        {"truncated", good.left(good.size() / 2)},
        {"empty", QByteArray()},
        {"not json", "\x89PNG\r\n\x1a\n"},
        {"array", "[]"},
        {"foreign format", WithRoot("format", "something-else")},
        {"future version", WithRoot("version", 99)},
        {"version as text", WithRoot("version", "1")},
        {"parts not a list", WithRoot("parts", 5)},
        {"zero width", WithRoot("bill", bill)},
        {"unknown type", WithPart(0, "type", 13)},
        {"negative id", WithPart(0, "id", -1)},
        {"duplicate id", WithPart(1, "id", 1)},
        {"duplicate name", WithPart(1, "name", QStringLiteral("外框"))},
        {"empty name", WithPart(1, "name", "")},
        {"short rect", WithPart(1, "rect", QJsonArray{1, 2, 3})},
        {"fractional rect", WithPart(1, "rect", QJsonArray{1.5, 2, 3, 4})},
        {"huge rect", WithPart(1, "rect", QJsonArray{1, 2, 3, 1e12})},
        {"unknown property", WithPart(1, "props.nonsense", 1)},
        {"property of another type", WithPart(0, "props.amountConvert", 1)},
        {"wrong property type", WithPart(1, "props.fontSize", "big")},
        {"choice out of range", WithPart(3, "props.dateFormat", 16)},
        {"bad colour", WithPart(1, "props.textColor", "#zz")},
        {"system value not listed", WithPart(5, "props.systemValue", 7)},
    };
    // For each case, the bad bytes go to a fresh temporary file, and the load must fail with an
    // error and leave the document as it was.
    for (const auto& c : bad) {
        CFormex formex;
        formex.SetDocument(SampleBills::DepositSlip());
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.che");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(formex.LoadFromFile(path)) << c.what;
        EXPECT_FALSE(formex.LastError().isEmpty()) << c.what;
        EXPECT_TRUE(formex.Document() == SampleBills::DepositSlip()) << c.what;
    }
    CFormex formex;
    // A path that does not exist is refused the same way.
    EXPECT_FALSE(formex.LoadFromFile("/nonexistent/x.che"));
    EXPECT_FALSE(formex.LastError().isEmpty());
}

// A minimal file as a script would write it: ids in any order, defaults for everything left out.
TEST(BillFileFormat, ScriptWrittenFileLoads) {
    CBillDocument doc;
    QString error;
    ASSERT_TRUE(CBillFileFormat::LoadFile(
        QStringLiteral(PAVLIN_SOURCE_DIR "/tests/billform/data/script-written-v1.che"), &doc, &error))
        << error.toStdString();
    EXPECT_EQ(doc.billName, QStringLiteral("脚本模板"));
    EXPECT_EQ(doc.backColor, QColor(Qt::white));
    ASSERT_EQ(doc.PartCount(), 3);
    // The file's part ids are 3, 5 and 7, in no particular order.
    EXPECT_EQ(doc.Part(3)->Int("systemValue"), 13);
    EXPECT_EQ(doc.Part(7)->Int("dateFormat"), 2);
    EXPECT_TRUE(doc.Part(7)->Bool("print"));
    EXPECT_EQ(doc.Part(5)->PartText(), "1");
    // The next id is one above the highest, 7, so it is 8.
    EXPECT_EQ(doc.AddPart(PartLabel, {0, 0, 10, 10}), 8); // new ids continue above the highest
}

TEST(BillFileFormat, HostNameSystemValueIsReadAsThirteen) {
    CBillDocument doc;
    QString error;
    // The systemValue of 4, set on the part at index 5 (Part(6)), reads back as 13.
    ASSERT_TRUE(CBillFileFormat::Read(WithPart(5, "props.systemValue", 4), &doc, &error))
        << error.toStdString();
    EXPECT_EQ(doc.Part(6)->Int("systemValue"), 13);
    const BillPropertyDef* def = CBillPropertyTable::Find(PartEdit, "systemValue");
    EXPECT_EQ(CBillPropertyTable::ChoiceCaption(*def, 13), QStringLiteral("当前站点名称"));
}

} // namespace
