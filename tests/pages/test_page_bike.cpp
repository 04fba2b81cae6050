// The Bike page: its controls against the record and the image, the bike
// list, the memo area and the controls that follow other settings.
#include "pages/page_bike.h"
#include "test_page_bike_fixture.h"

#include "platform/cp1250.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace {

using builtpages::BuiltPagesFixture;

// Gives tests the Bike page as its own type and the bike list combo box.
class BikePageTest : public BuiltPagesFixture {
protected:
    BikePage &Bike() { return Page<BikePage>(PgBike); }
    QComboBox *BikeList() const { return Ctl<QComboBox>("ComboBoxBike"); }
    // Chooses a row of the bike list as the user does.
    void ChooseBike(int row) const
    {
        BikeList()->setCurrentIndex(row);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the page's handler as a user's choice would.
        emit BikeList()->activated(row);
    }
};

// Row 0 holds code 8, rows 1..8 hold codes 0..7, and codes 10 and 9 sit on rows 9 and 10. Rows
// outside 0..10 give -1. Any code outside the table, such as 11 or 255, gives row 11, the
// separator.
TEST(BikeList, RowsAndCodes)
{
    // Codes 9 and 10 sit on rows 10 and 9; row 0 is the special bike.
    const int codes[11] = {8, 0, 1, 2, 3, 4, 5, 6, 7, 10, 9};
    for (int row = 0; row < 11; ++row) {
        EXPECT_EQ(BikeCodeOfRow(row), codes[row]) << row;
        EXPECT_EQ(BikeRowOfCode(codes[row]), row) << row;
    }
    EXPECT_EQ(BikeCodeOfRow(11), -1);
    EXPECT_EQ(BikeCodeOfRow(-1), -1);
    EXPECT_EQ(BikeRowOfCode(11), 11);
    EXPECT_EQ(BikeRowOfCode(255), 11);
}

// Each row gives an edit stem, the typed value, its image byte and the stored byte. Rpm rows are
// stored in hundreds: 3500 becomes 35 and 12000 becomes 120. The rpm correction is stored with an
// offset of 100, so -60 becomes 40. The up-down's stored position and the record must both hold
// the typed value.
TEST_F(BikePageTest, ValueRowsRoundTripThroughTheImage)
{
    // Each edit's value, its image byte and what the byte holds, and the
    // record's value.
    struct Case {
        pagetest::RowByteCase row;
        int (*record)(const ParamRecord &);
    };
    const Case cases[] = {
        {{"DwellTime", 3500, 954, 35}, [](const ParamRecord &r) { return r.Dwell; }},
        {{"StartLimiter1", 4500, 962, 45}, [](const ParamRecord &r) { return r.StartLimiterRpm; }},
        {{"StartLimiter2", 6100, 958, 61}, [](const ParamRecord &r) { return r.StartLimiter2Rpm; }},
        {{"IgnLimiter", 12000, 963, 120}, [](const ParamRecord &r) { return r.IgnitionLimiterRpm; }},
        {{"JetLimiter", 12500, 964, 125}, [](const ParamRecord &r) { return r.InjectionLimiterRpm; }},
        {{"RetardLimiterRpm", 11800, 965, 118}, [](const ParamRecord &r) { return r.RetardLimiterRpm; }},
        {{"RetardLimiterAdv", 7, 966, 7}, [](const ParamRecord &r) { return r.RetardLimiterAdv; }},
        {{"Fan1", 95, 969, 95}, [](const ParamRecord &r) { return r.FanTemp[0]; }},
        {{"Fan2", 105, 970, 105}, [](const ParamRecord &r) { return r.FanTemp[1]; }},
        {{"RpmPulsu", 3, 971, 3}, [](const ParamRecord &r) { return r.RpmPulses; }},
        {{"RpmKorekce", -60, 972, 40}, [](const ParamRecord &r) { return r.RpmCorrection; }},
    };
    Show(PgBike);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.name);
        const QString name = QString::fromLatin1(c.row.name);
        Ctl<TEdit>("Edit" + name)->setText(QString::number(c.row.value));
        Commit();
        EXPECT_EQ(params.Image.Byte(c.row.byte), c.row.stored);
        EXPECT_EQ(Ctl<TUpDown>("UpDown" + name)->StoredPosition(), c.row.value);
        EXPECT_EQ(c.record(params.Record), c.row.value);
    }
    // Out of its up-down's range a typed value is held at the range.
    Ctl<TEdit>("EditRpmPulsu")->setText("9");
    Commit();
    EXPECT_EQ(params.Image.Byte(971), 6);
}

TEST_F(BikePageTest, ChecksRadiosAndLambdaRowsRoundTrip)
{
    BikePage &page = Bike();
    ParamRecord &rec = params.Record;
    rec.NoFuelInd = 1;
    rec.BlockEnable = 0;
    rec.InClutchMaster = 1;
    rec.InStartLimiter = 0;
    rec.InTachoLambda = 1;
    rec.InBody35 = 0;
    rec.InvertedInput = 1;
    rec.PinEngine23 = 1;
    rec.PinEngine14 = 0;
    rec.PinEngine13 = 1;
    rec.PinBody11 = 0;
    rec.PinBody1 = 1;
    rec.PinBody35 = 1;
    rec.LambdaTacho = {125, 147, 3000, 9900};
    // RecordToPage only fills the controls. The commit count staying at 0 shows that it triggers
    // no commit.
    page.RecordToPage();
    EXPECT_EQ(host.Commits, 0) << "filling the page commits nothing";

    // The check boxes and radio groups with their record fields.
    const std::pair<const char *, int ParamRecord::*> controls[] = {
        {"CheckBoxNoFuelInd", &ParamRecord::NoFuelInd},
        {"CheckBoxBlokEnable", &ParamRecord::BlockEnable},
        {"CheckBoxAktClutch", &ParamRecord::InClutchMaster},
        {"CheckBoxAktStartLimiter", &ParamRecord::InStartLimiter},
        {"CheckBoxAktRpm", &ParamRecord::InTachoLambda},
        {"CheckBoxAktBody35", &ParamRecord::InBody35},
        {"CheckBoxInvInput", &ParamRecord::InvertedInput},
        {"RadioGroupPinEngine23", &ParamRecord::PinEngine23},
        {"RadioGroupPinEngine14", &ParamRecord::PinEngine14},
        {"RadioGroupPinEngine13", &ParamRecord::PinEngine13},
        {"RadioGroupPinBody11", &ParamRecord::PinBody11},
        {"RadioGroupPinBody1", &ParamRecord::PinBody1},
        {"RadioGroupPinBody35", &ParamRecord::PinBody35},
    };
    // Controls that are check boxes compare their checked state with a non-zero field. All the
    // others are radio groups, whose item index must equal the field.
    for (const auto &[name, field] : controls) {
        if (auto *box = dynamic_cast<QCheckBox *>(pages->FindControl(name))) {
            EXPECT_EQ(box->isChecked(), rec.*field != 0) << name;
        } else {
            EXPECT_EQ(Ctl<TRadioGroup>(name)->ItemIndex(), rec.*field) << name;
        }
    }

    ParamRecord before = rec;
    // Every listed field is overwritten with 7 and the lambda rows are cleared. Getting the old
    // values back from PageToRecord proves that it reads each listed control and the lambda rows.
    for (const auto &[name, field] : controls)
        rec.*field = 7;
    rec.LambdaTacho = {};
    page.PageToRecord();
    for (const auto &[name, field] : controls)
        EXPECT_EQ(rec.*field, before.*field) << name;
    EXPECT_EQ(rec.LambdaTacho, before.LambdaTacho);

    // Into the image: the two AFR bytes, then the rpm bytes in hundreds.
    Show(PgBike);
    Commit();
    EXPECT_EQ(params.Image.Byte(1100), 125);
    EXPECT_EQ(params.Image.Byte(1101), 147);
    EXPECT_EQ(params.Image.Byte(1102), 30);
    EXPECT_EQ(params.Image.Byte(1103), 99);
    EXPECT_EQ(params.Image.Byte(955), 1);
    EXPECT_EQ(params.Image.Byte(973), 1);
    EXPECT_EQ(params.Image.Byte(978), 1);
}

// Clicking the inverted-input box runs no commit, and byte 955 keeps its old value. The next click
// on a box that does commit also carries the inverted-input box's new state into byte 955. A
// radio-group button click commits on its own, writing byte 976.
TEST_F(BikePageTest, ClicksCommitButTheInvertedInputWaits)
{
    Show(PgBike);
    const uint8_t inv = params.Image.Byte(955);
    Ctl<QCheckBox>("CheckBoxInvInput")->click();
    EXPECT_EQ(host.Commits, 0) << "no handler of its own";
    EXPECT_EQ(params.Image.Byte(955), inv);
    Ctl<QCheckBox>("CheckBoxNoFuelInd")->click();
    EXPECT_EQ(host.Commits, 1);
    EXPECT_EQ(params.Image.Byte(955), inv ? 0 : 1) << "taken along with the next commit";
    Ctl<TRadioGroup>("RadioGroupPinBody11")->Button(1)->click();
    EXPECT_EQ(host.Commits, 2);
    EXPECT_EQ(params.Image.Byte(976), 1);
}

// The memo area is the 80 bytes 1244..1323, prefilled with 0xEE so that any byte the writer leaves
// alone shows up. Lines are written one after another, each ended by a 0: "a", "bc" gives 'a', 0,
// 'b', 'c', 0. An empty line is only its 0, so "", "", "z" puts 'z' at offset 2. Every case must
// read back as the same lines.
TEST_F(BikePageTest, MemoArea)
{
    struct Case {
        const char *name;
        QStringList lines;
        std::vector<std::pair<int, uint8_t>> bytes; // offset from 1244, value
    };
    const QString full(79, QLatin1Char('x'));
    const Case cases[] = {
        {"empty", {}, {}},
        {"one line", {"ab"}, {{0, 'a'}, {1, 'b'}}},
        {"two lines", {"a", "bc"}, {{0, 'a'}, {2, 'b'}, {3, 'c'}}},
        {"empty lines first", {"", "", "z"}, {{2, 'z'}}},
        {"79 characters", {full}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DeviceImage image;
        for (int k = 1244; k <= 1323; ++k)
            image.SetByte(k, 0xEE);
        MemoLinesToImage(image, c.lines);
        // A single 79-character line fills 1244..1322 with 'x', leaving byte 1323 for its ending
        // 0.
        if (c.lines == QStringList{full}) {
            for (int k = 1244; k <= 1322; ++k)
                EXPECT_EQ(image.Byte(k), 'x') << k;
        } else {
            std::array<uint8_t, 80> want{};
            for (auto [offset, value] : c.bytes)
                want[size_t(offset)] = value;
            for (int k = 0; k < 80; ++k)
                EXPECT_EQ(image.Byte(1244 + k), want[size_t(k)]) << k;
        }
        EXPECT_EQ(image.Byte(1323), 0);
        EXPECT_EQ(MemoLinesFromImage(image), c.lines);
    }
}

TEST_F(BikePageTest, MemoNeverWritesPastTheArea)
{
    DeviceImage image;
    image.SetByte(1324, 0x55);
    image.SetByte(1243, 0x66);
    // The 60 a's take 1244..1303 with their 0 at 1304. The 30 b's would need 31 more bytes,
    // running past 1323, so they are not written. Neither is "c", and the bytes just outside the
    // area stay as set.
    MemoLinesToImage(image, {QString(60, 'a'), QString(30, 'b'), "c"});
    EXPECT_EQ(image.Byte(1243), 0x66);
    EXPECT_EQ(image.Byte(1324), 0x55);
    EXPECT_EQ(image.Byte(1323), 0);
    // The first line fits; the memo ends before the first that does not.
    EXPECT_EQ(MemoLinesFromImage(image), QStringList({QString(60, 'a')}));

    // A last byte that is not 0 (an image from elsewhere) still ends a line.
    DeviceImage odd;
    // All 80 bytes are 'q' with no 0 anywhere, yet the reader still returns them as one
    // 80-character line rather than running past the area.
    for (int k = 1244; k <= 1323; ++k)
        odd.SetByte(k, 'q');
    EXPECT_EQ(MemoLinesFromImage(odd), QStringList({QString(80, 'q')}));
}

TEST_F(BikePageTest, MemoEditorKeepsItsLimitAndStoresOnLeave)
{
    BikePage &page = Bike();
    // The memo editor holds 79 characters. In 40 a's, a line break and 40 b's, the break counts as
    // two, so only 79 - 40 - 2 = 37 b's are kept.
    Ctl<TMemo>("Memo1")->setPlainText(QString(100, 'm'));
    EXPECT_EQ(Ctl<TMemo>("Memo1")->toPlainText().size(), 79);
    Ctl<TMemo>("Memo1")->setPlainText(QString(40, 'a') + "\n" + QString(40, 'b'));
    EXPECT_EQ(Ctl<TMemo>("Memo1")->toPlainText(), QString(40, 'a') + "\n" + QString(37, 'b'))
        << "a line break counts two";

    Ctl<TMemo>("Memo1")->setPlainText("hello\nworld");
    // A Leave event stores the memo into the image and the params' lines without a commit. "hello"
    // takes 1244..1248, its 0 sits at 1249, and "world" starts at 1250.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Ctl<TMemo>("Memo1"), &leave);
    EXPECT_EQ(host.Commits, 0) << "leaving the memo stores it, no commit";
    EXPECT_EQ(params.Image.Byte(1244), 'h');
    EXPECT_EQ(params.Image.Byte(1250), 'w');
    EXPECT_EQ(params.MemoLines, QStringList({"hello", "world"}));

    params.Image.SetByte(1244, 0);
    params.Image.SetByte(1245, 0);
    params.Image.SetByte(1246, 'k');
    params.Image.SetByte(1247, 0);
    for (int k = 1248; k <= 1323; ++k)
        params.Image.SetByte(k, 0);
    // Bytes 0, 0, 'k', 0 are read as two empty lines and then "k".
    page.RecordToPage();
    EXPECT_EQ(Ctl<TMemo>("Memo1")->toPlainText(), "\n\nk");
}

// The second start-limiter row (edit, up-down and label) is enabled only when byte 993 holds 3.
// The special-name edit is shown only for bike code 8.
TEST_F(BikePageTest, DependentControls)
{
    BikePage &page = Bike();
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        params.Image.SetByte(993, uint8_t(mode));
        page.UpdateBikeControls();
        const bool on = mode == 3;
        EXPECT_EQ(Ctl<TEdit>("EditStartLimiter2")->isEnabled(), on);
        EXPECT_EQ(Ctl<TUpDown>("UpDownStartLimiter2")->isEnabled(), on);
        EXPECT_EQ(Ctl<QLabel>("LabelStartLimiter2")->isEnabled(), on);
    }
    for (int code : {0, 7, 8, 9}) {
        params.Record.BikeCode = code;
        page.UpdateBikeControls();
        EXPECT_EQ(!Ctl<TEdit>("EditNameSpec")->isHidden(), code == 8) << code;
    }
}

// Choosing row 0 (code 8) asks no question and makes no commit, yet byte 950 becomes 8. The name
// edit appears with its placeholder, which is also written into the name field from byte 1390.
TEST_F(BikePageTest, SpecialBikeAsksForItsName)
{
    Show(PgBike);
    ChooseBike(0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(host.Commits, 0) << "no commit, no undo step";
    EXPECT_EQ(params.Image.Byte(950), 8);
    EXPECT_FALSE(Ctl<TEdit>("EditNameSpec")->isHidden());
    EXPECT_EQ(Ctl<TEdit>("EditNameSpec")->text(), QStringLiteral("...set bike type..."));
    EXPECT_EQ(params.Image.Byte(1390), '.');

    // In German the slot's German text, cut to the 31 characters of the field.
    LanguageIndex = LangGerman;
    FillMessageSlots(lang);
    // Choosing the current row again under German puts the German placeholder into the edit. Byte
    // 1421 = 1390 + 31 stays 0, ending the 31-character field.
    ChooseBike(BikeList()->currentIndex());
    EXPECT_EQ(Ctl<TEdit>("EditNameSpec")->text(), QStringLiteral("...Motorradtyp wählen..."));
    EXPECT_EQ(params.Image.Byte(1421), 0);
}

// Choosing the separator (row 11) keeps the bike code and asks nothing. It still writes the fixed
// byte 1074 again, commits once and switches the language once. The list then goes back to the row
// of the kept code.
TEST_F(BikePageTest, SeparatorKeepsTheCodeAndCommits)
{
    Show(PgBike);
    const int code = params.Image.Byte(950);
    params.Image.SetByte(1074, 0); // a fixed per-bike byte, written again
    ChooseBike(11);
    EXPECT_TRUE(messages.empty()) << "no question for the separator";
    EXPECT_EQ(params.Image.Byte(950), code);
    EXPECT_EQ(params.Image.Byte(1074), kProgramMarkerValue);
    EXPECT_EQ(host.Commits, 1);
    EXPECT_EQ(host.LanguageSwitches, 1);
    EXPECT_EQ(BikeList()->currentIndex(), BikeRowOfCode(code));
}

TEST_F(BikePageTest, ModelWithoutDefaultsChangesOnlyTheBike)
{
    Show(PgBike);
    Ctl<TEdit>("EditDwellTime")->setText("4200");
    Commit();
    const int commits = host.Commits;
    // Answering No to the defaults question changes only the bike code. The dwell typed as 4200 is
    // still stored in hundreds as 42, and one commit is made.
    answer = platform::MsgResult::No;
    ChooseBike(BikeRowOfCode(5));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Do you want default setting?"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(params.Image.Byte(950), 5);
    EXPECT_EQ(params.Image.Byte(954), 42) << "other settings stay";
    EXPECT_EQ(host.Commits, commits + 1);

    // Yes: the defaults of the whole set for the new bike.
    answer = platform::MsgResult::Yes;
    ChooseBike(BikeRowOfCode(2));
    EXPECT_EQ(params.Image.Byte(950), 2);
    EXPECT_NE(params.Image.Byte(954), 42);
}

// An unknown bike code selects the separator row and shows one message, while the record's code
// stays 12.
TEST_F(BikePageTest, UnknownBikeCodeSelectsTheSeparator)
{
    BikePage &page = Bike();
    params.Record.BikeCode = 12;
    page.RecordToPage();
    EXPECT_EQ(BikeList()->currentIndex(), 11);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("This version of program Kalmorra_Max_Power.exe is not for required bike!"));
    EXPECT_EQ(params.Record.BikeCode, 12) << "nothing else changes";
}

TEST_F(BikePageTest, UnitIdentificationAndSpecialName)
{
    BikePage &page = Bike();
    ident.UnitTypeText = "KMX 12";
    ident.UnitDateText = "12.03.2024";
    ident.UnitTimeText = "10:15";
    const char name[] = "Žluťoučký kůň";
    // The name is kept in the record as CP1250 bytes, and RecordToPage must decode those bytes
    // back to the same text in the edit.
    const QByteArray bytes = platform::ToCp1250(QString::fromUtf8(name));
    params.Record.BikeName.fill(0);
    std::copy(bytes.begin(), bytes.end(), params.Record.BikeName.begin());
    page.RecordToPage();
    EXPECT_EQ(Ctl<QLabel>("LabelVerze1")->text(), "KMX 12");
    EXPECT_EQ(Ctl<QLabel>("LabelVerze2")->text(), "12.03.2024");
    EXPECT_EQ(Ctl<QLabel>("LabelVerze3")->text(), "10:15");
    EXPECT_EQ(params.LabelVerze1, "KMX 12");
    EXPECT_EQ(Ctl<TEdit>("EditNameSpec")->text(), QString::fromUtf8(name));

    // A typed name longer than the field keeps 31 characters and its NUL.
    Ctl<TEdit>("EditNameSpec")->setMaxLength(100);
    Ctl<TEdit>("EditNameSpec")->setText(QString(40, 'n'));
    page.PageToRecord();
    EXPECT_EQ(std::string(params.Record.BikeName.data()), std::string(31, 'n'));
    EXPECT_EQ(params.Record.BikeName[31], 0);
}

TEST_F(BikePageTest, CaptionsInCzech)
{
    LanguageIndex = LangCzech;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<TRadioGroup>("RadioGroupPinEngine23")->Items(), QStringList({QString::fromUtf8("Neutrál"), "Olej"}));
    EXPECT_TRUE(Ctl<QLabel>("LabelStartLimiter1")->text().startsWith(QString::fromUtf8("Startovací omezovač")));
    EXPECT_EQ(Ctl<QGroupBox>("GroupBoxChlazeni")->title(), QStringLiteral("Chlazení"));
}

} // namespace

namespace {

// A Return key press on the bike list commits once. An ordinary letter key commits nothing
// further.
TEST_F(BikePageTest, EnterInTheBikeListCommits)
{
    Show(PgBike);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(BikeList(), &enter);
    EXPECT_EQ(host.Commits, 1);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(BikeList(), &letter);
    EXPECT_EQ(host.Commits, 1);
}

// Every caption label and captioned check box on a sheet is at least as
// wide as its text needs.
void ExpectCaptionsFit(QWidget *sheet)
{
    // Only labels and check boxes with text are checked. Each must be at least as wide as its size
    // hint.
    for (QLabel *l : sheet->findChildren<QLabel *>())
        if (!l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
        }
    for (QCheckBox *c : sheet->findChildren<QCheckBox *>())
        if (!c->text().isEmpty()) {
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
        }
}

TEST_F(BikePageTest, BikeAndTuningCaptionsFitTheirTextsInEveryLanguage)
{
    // Each language's captions are applied before both sheets are measured, so a caption that
    // grows in one language and is not resized fails under that language's trace.
    for (int language : {1, 2, 3, 0}) {
        SCOPED_TRACE(language);
        LanguageIndex = language;
        FillMessageSlots(lang);
        pages->ApplyLanguageCaptions();
        ExpectCaptionsFit(pages->Sheet(PgBike));
        ExpectCaptionsFit(pages->Sheet(PgTuning));
    }
    // The German caption of the bike's dwell row is the translated one.
    LanguageIndex = LangGerman;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_NE(Ctl<QLabel>("LabelDwellTime")->text(), QStringLiteral("Dwell [us]"));
}

// With the special bike chosen and named, choosing the separator keeps code 8, the typed name in
// both the edit and the image, and the shown name edit. The list returns to row 0, with no commit
// and no message, unlike the separator case with another bike.
TEST_F(BikePageTest, SeparatorWhileTheSpecialBikeIsSetKeepsItsName)
{
    Show(PgBike);
    ChooseBike(0);
    Ctl<TEdit>("EditNameSpec")->setText(QStringLiteral("My racer"));
    Commit();
    ASSERT_EQ(params.Image.Byte(1390), 'M');
    const int commits = host.Commits;

    ChooseBike(11);
    EXPECT_EQ(params.Image.Byte(950), 8);
    EXPECT_EQ(Ctl<TEdit>("EditNameSpec")->text(), QStringLiteral("My racer"));
    EXPECT_EQ(params.Image.Byte(1390), 'M');
    EXPECT_FALSE(Ctl<TEdit>("EditNameSpec")->isHidden());
    EXPECT_EQ(BikeList()->currentIndex(), 0);
    EXPECT_EQ(host.Commits, commits);
    EXPECT_TRUE(messages.empty());
}

} // namespace
