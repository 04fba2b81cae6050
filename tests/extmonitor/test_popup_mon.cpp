// The monitor's popup menu and its editing commands: the menu per mode,
// pin and edit mode, backwards, delete, insert text, add image and add
// watch through the live-value picker.
#include "extmonitor/live_value_picker.h"
#include "extmonitor/core/mon_builtin.h"
#include "extmonitor_core/test_monfile_support.h"
#include "picker_parts.h"
#include "platform/messages.h"
#include "support/lib/special_files.h"
#include "test_monwindow_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace montest;

namespace {

QStringList Captions(const std::vector<MonPopupEntry> &entries)
{
    QStringList out;
    for (const MonPopupEntry &e : entries)
        out << (e.command == MonCommand::Separator ? QStringLiteral("-") : e.caption);
    return out;
}

// Checks the popup entries read-only, then pinned under diagnostic mode, then in edit mode with
// and without a focused item, and last that a caption follows LanguageIndex.
TEST(MonPopup, ItemsFollowThePinTheEditButtonAndTheFocusedItem)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    EXPECT_EQ(Captions(img.PopupEntries()),
              QStringList({"Always on the top", "Enter edit mode"}));
    // With GlobalDiagnosticMode set, the pinned menu starts with a store-source entry, and the pin
    // entry reads "Normal window" in place of "Always on the top".
    g.Monitor.GlobalDiagnosticMode = 1;
    img.TogglePin();
    EXPECT_EQ(Captions(img.PopupEntries()),
              QStringList({"***Store source***", "Normal window", "Enter edit mode"}));
    g.Monitor.GlobalDiagnosticMode = 0;
    // Clearing diagnostic mode and toggling the pin again brings the window back to unpinned, so
    // the edit-mode lists below start from the first entry "Always on the top".
    img.TogglePin();

    // EnterEditMode toggles the edit button only when it is off, then runs OnTimer, where the mode
    // change takes effect.
    EnterEditMode(form);
    const QStringList editItems = {"Always on the top", "End edit mode",  "-",
                                   "Load monitor set",  "Store monitor set", "-",
                                   "Insert text",       "Add image",      "Add watch"};
    // With nothing focused, edit mode gives nine entries, separators included, ending with the
    // three insert commands.
    EXPECT_EQ(Captions(img.PopupEntries()), editItems);

    // The image is put into the Place directly rather than through AddImageItem, and SelectItem
    // focuses it, which appends the item commands after a separator.
    auto *pic = new CMyImage();
    img.Place().Insert(pic);
    img.Place().SelectItem(pic);
    EXPECT_EQ(Captions(img.PopupEntries()), editItems + QStringList({"-", "Delete", "Backwards"}))
        << "an image has no properties";
    // Every kind except Image also gets "Properties"; the same object is reused with only its kind
    // changed, so the entries depend on the kind alone.
    for (int kind : {monkind::Text, monkind::Label, monkind::Value, monkind::Indicator}) {
        pic->SetKind(kind);
        EXPECT_EQ(Captions(img.PopupEntries()),
                  editItems + QStringList({"-", "Delete", "Backwards", "Properties"}))
            << kind;
    }
    pic->SetKind(monkind::Image);

    // Translated into the current language.
    LanguageIndex = LangCzech;
    // Entry 1 is the edit-mode toggle, so in Czech its caption must be the translated text;
    // MonitorTestState's destructor puts LanguageIndex back to English.
    EXPECT_EQ(img.PopupEntries().at(1).caption, TranslateText(2, lng2::kEndEditMode, 3));
}

// Drives the real menu: a right press at (100, 100) fills PopupOf's actions, and the menu is
// hidden at once so no popup stays open while the actions are triggered.
TEST(MonPopup, RightClickBuildsTheMenuAndItsItemsRunTheCommands)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.show();
    TMonImg &img = form.Img();
    QTest::mousePress(&form, Qt::RightButton, {}, QPoint(100, 100));
    PopupOf(form)->hide();
    const QList<QAction *> actions = PopupOf(form)->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Always on the top"));
    // Triggering the first action sets the pin's state and Down to 1 straight away, while
    // StayOnTop only follows after OnTimer below.
    actions[0]->trigger();
    EXPECT_EQ(img.Pin()->state(), 1);
    EXPECT_EQ(img.Pin()->Down(), 1);
    // The second action sets only the edit button's state; Mode() becomes Edit once OnTimer runs,
    // the same path EnterEditMode takes.
    actions[1]->trigger();
    EXPECT_EQ(img.EditButton()->state(), 1);
    form.OnTimer();
    EXPECT_EQ(form.StayOnTop(), 1);
    EXPECT_EQ(img.Mode(), MonMode::Edit);

    // A second right click rebuilds the menu from scratch: nine actions, since QMenu counts
    // separators too, and "Normal window" first because the window is now pinned.
    QTest::mousePress(&form, Qt::RightButton, {}, QPoint(100, 100));
    PopupOf(form)->hide();
    EXPECT_EQ(PopupOf(form)->actions().size(), 9) << "rebuilt for edit mode";
    EXPECT_EQ(PopupOf(form)->actions()[0]->text(), QStringLiteral("Normal window"));
}

// Four values sit at x 0, 10, 20 and 30; items 1 and 3 are selected and 3 is focused. Backwards
// moves the selected ones to the front of the list, the back of the drawing, last one first,
// giving 3, 1, 0, 2; the unselected keep their order.
TEST(MonPopup, BackwardsPutsTheSelectedItemsAtTheBackInReverseOrder)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    EnterEditMode(form);
    CMyValue *items[4];
    for (int i = 0; i < 4; ++i)
        items[i] = AddItem<CMyValue>(img, 1010, 10 * i, 0, 10, 10);
    items[1]->SetSelected(1);
    items[3]->SetSelected(1);
    img.Place().SelectItem(items[3]);
    // CountSelection recounts after the selected flags were set directly on the items, so selCount
    // matches before the command runs.
    img.Place().CountSelection();
    form.RunCommand(MonCommand::Backwards);
    const std::vector<CMyComponent *> expected = {items[3], items[1], items[0], items[2]};
    EXPECT_EQ(img.Place().items(), expected);
    // The command clears the selection count but keeps the focus, and marks the Place dirty so the
    // change counts as an edit.
    EXPECT_EQ(img.Place().selCount(), 0);
    EXPECT_EQ(img.Place().focused(), items[3]) << "the focus stays";
    EXPECT_NE(img.Place().dirty(), 0);
}

// Item a is focused through SelectItem and c only flagged as selected; Delete removes both,
// leaving b and no focus, and a second Delete with nothing selected changes nothing.
TEST(MonPopup, DeleteRemovesEverySelectedItemAndTheFocus)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    EnterEditMode(form);
    CMyValue *a = AddItem<CMyValue>(img, 1010, 0, 0, 10, 10);
    CMyValue *b = AddItem<CMyValue>(img, 1020, 0, 20, 10, 10);
    CMyValue *c = AddItem<CMyValue>(img, 1030, 0, 40, 10, 10);
    img.Place().SelectItem(a);
    c->SetSelected(1);
    img.Place().CountSelection();
    form.RunCommand(MonCommand::Delete);
    ASSERT_EQ(img.Place().items().size(), 1u);
    EXPECT_EQ(img.Place().items()[0], b);
    EXPECT_EQ(img.Place().focused(), nullptr);
    // Nothing selected: nothing happens.
    form.RunCommand(MonCommand::Delete);
    EXPECT_EQ(img.Place().items().size(), 1u);
}

TEST(MonPopup, InsertTextPlacesTheTextAtTheRightClickInsideThePlace)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    EnterEditMode(form);
    // Each case gives the typed text, whether OK or Cancel is pressed, and the right-click point
    // handed to SetInsertPoint.
    struct Case {
        const char *what;
        QString typed;
        bool ok;
        QPoint click;
    } cases[] = {
        {"at the click", QStringLiteral("Oil"), true, QPoint(30, 40)},
        {"near the bottom right corner", QStringLiteral("A long text here"), true,
         QPoint(580, 380)},
        {"an empty text", QString(), true, QPoint(5, 5)},
        {"cancelled", QStringLiteral("x"), false, QPoint(5, 5)},
    };
    for (const Case &c : cases) {
        // FreeAll empties the Place first, so each case sees at most the one item it made.
        img.Place().FreeAll();
        img.SetInsertPoint(c.click.x(), c.click.y());
        // The answerer runs inside the modal loop that RunCommand opens: it checks the title and
        // the 300 x 120 size, fills TextEdit and presses OkButton or CancelButton by object name.
        ModalAnswerer<QDialog> answer([&c](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert text"));
            EXPECT_EQ(d.size(), QSize(300, 120));
            d.findChild<QLineEdit *>(QStringLiteral("TextEdit"))->setText(c.typed);
            d.findChild<QPushButton *>(c.ok ? QStringLiteral("OkButton")
                                            : QStringLiteral("CancelButton"))
                ->click();
        });
        form.RunCommand(MonCommand::InsertText);
        EXPECT_EQ(answer.Count(), 1) << c.what;
        // Cancel adds no item at all, even though a text was typed.
        if (!c.ok) {
            EXPECT_TRUE(img.Place().items().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(img.Place().items().size(), 1u) << c.what;
        auto *t = dynamic_cast<CMyText *>(img.Place().items()[0]);
        ASSERT_NE(t, nullptr);
        // An empty text is stored as a single space, so the item still has a width.
        EXPECT_EQ(t->text(), c.typed.isEmpty() ? QStringLiteral(" ") : c.typed) << c.what;
        EXPECT_EQ(t->Height(), 35);
        EXPECT_GT(t->Width(), 0);
        // The text is pulled back so it ends inside the Place: Left is min(click x, Place width -
        // text width), Top is min(click y, Place height - 35). With the 592-wide Place of the
        // image tests, a click at x 580 gives Left 592 - width.
        EXPECT_EQ(t->Left(), std::min(c.click.x(), img.Place().Width() - t->Width())) << c.what;
        EXPECT_EQ(t->Top(), std::min(c.click.y(), img.Place().Height() - 35)) << c.what;
        // A new text is left neither selected nor focused, unlike an added image.
        EXPECT_EQ(t->selected(), 0);
        EXPECT_EQ(img.Place().focused(), nullptr);
    }
}

// Only the letters after the last dot count, in any case: "a.Bmpx" is still a bitmap, "jpg" and
// "jpeg" are JPEG, "jpe" is not; "x.bmp.png" is None because its last part is "png", and no dot or
// nothing after it gives None.
TEST(MonPopup, ImageFilesAreKnownByTheLettersAfterTheLastDot)
{
    struct Case {
        const char *name;
        MonImageFile type;
    } cases[] = {
        {"a.bmp", MonImageFile::Bitmap}, {"a.BMP", MonImageFile::Bitmap},
        {"a.Bmpx", MonImageFile::Bitmap}, {"a.jpg", MonImageFile::Jpeg},
        {"a.jpeg", MonImageFile::Jpeg},  {"a.JPEG", MonImageFile::Jpeg},
        {"a.jpe", MonImageFile::None},   {"bmp", MonImageFile::None},
        {"x.bmp.png", MonImageFile::None}, {"a.", MonImageFile::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMonImg::ImageFileType(QString::fromLatin1(c.name)), c.type) << c.name;
}

// Builds one good file of each kind and one file for each way of refusal, then checks the loader's
// picture size or its reason.
TEST(MonPopup, PictureFilesAreDecodedAsTheirNameSaysAndBounded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString bmp = dir.filePath("p.bmp");
    const QString jpg = dir.filePath("p.JPEG");
    const QString bmpAsJpeg = dir.filePath("bmp.jpg");
    const QString broken = dir.filePath("broken.bmp");
    const QString huge = dir.filePath("huge.bmp");
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    ASSERT_TRUE(picture.save(jpg, "JPEG"));
    ASSERT_TRUE(picture.save(bmpAsJpeg, "BMP"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM this is not a bitmap");
    f.close();
    // One pixel wider than kMaxImageSide; the expected reason gives 8193 x 1 and "no side over
    // 8192".
    QImage wide(TMonImg::kMaxImageSide + 1, 1, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(huge, "BMP"));
    const QString many = dir.filePath("many.bmp");
    // Both sides stay under 8192, but 4100 x 4100 is 16,810,000 pixels, more than 4096 x 4096 =
    // 16,777,216, so only the total refuses it.
    QImage square(4100, 4100, QImage::Format_Mono);
    square.fill(0);
    ASSERT_TRUE(square.save(many, "BMP"));

    const QString empty = dir.filePath("empty.bmp");
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QString png = dir.filePath("p.png");
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString fifo = dir.filePath("fifo.jpg");
    // A FIFO with a .jpg name; FifoWatch in each case below checks that the loader never opens it,
    // since opening a pipe for reading can wait for a writer.
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString folder = dir.filePath("folder.bmp");
    // A folder whose name passes the type check must still be refused as a folder.
    ASSERT_TRUE(QDir().mkpath(folder));

    EXPECT_EQ(TMonImg::LoadImageFile(bmp).size(), QSize(30, 20));
    EXPECT_EQ(TMonImg::LoadImageFile(jpg).size(), QSize(30, 20));
    // Each refusal with the reason the box shows.
    const struct {
        QString path;
        const char *reason;
    } refused[] = {
        {bmpAsJpeg, "it cannot be read as a JPEG picture"},  // a bitmap named as a JPEG
        {broken, "it cannot be read as a BMP picture"},
        {huge, "at 8193 x 1 pixels it is too large (4096 x 4096 pixels at most, no side over 8192)"},
        {many, "at 4100 x 4100 pixels it is too large (4096 x 4096 pixels at most, no side over 8192)"},
        {empty, "the file is empty"},
        {png, "its name does not end in .bmp, .jpg or .jpeg"},
        {fifo, "it is a pipe (FIFO), not a regular file"},
        {folder, "it is a folder"},
        {dir.filePath("missing.bmp"), "there is no such file"},
    };
    for (const auto &c : refused) {
        testsupport::FifoWatch watch(fifo);
        // The reason starts as "stale", so the comparison below proves LoadImageFile overwrites it
        // on each refusal.
        QString reason = QStringLiteral("stale");
        EXPECT_TRUE(TMonImg::LoadImageFile(c.path, &reason).isNull()) << c.path.toStdString();
        // Stop reports whether the FIFO was opened while watched; it must stay false for every
        // path, not only the FIFO's.
        EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
        EXPECT_EQ(reason.toStdString(), c.reason) << c.path.toStdString();
    }

    // Rows stored top-down (a negative height in the header) read the right
    // way up.
    QImage corners(3, 2, QImage::Format_RGB32);
    // Red at (0, 0) and blue at (2, 1) sit in different rows, so reading a top-down file upside
    // down would move both; the mask drops the alpha byte.
    corners.fill(Qt::white);
    corners.setPixel(0, 0, qRgb(255, 0, 0));
    corners.setPixel(2, 1, qRgb(0, 0, 255));
    const QString topDown = dir.filePath("top-down.bmp");
    QFile td(topDown);
    ASSERT_TRUE(td.open(QIODevice::WriteOnly));
    td.write(TopDownBmp(corners));
    td.close();
    const QImage back = TMonImg::LoadImageFile(topDown);
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(back.pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
}

// Read-only mode adds nothing. In edit mode a 40 x 30 picture at (580, 380) is pulled inside the
// 592 x 392 Place to (552, 362), 592 - 40 and 392 - 30.
TEST(MonPopup, AddImageKeepsThePictureInsideAndCutsItToThePlace)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::blue);
    img.SetInsertPoint(10, 10);
    EXPECT_EQ(img.AddImageItem(small), nullptr) << "read-only mode adds nothing";

    EnterEditMode(form);
    CMyValue *other = AddItem<CMyValue>(img, 1010, 0, 0, 10, 10);
    other->SetSelected(1);
    img.SetInsertPoint(580, 380);
    CMyImage *a = img.AddImageItem(small);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(QRect(a->Left(), a->Top(), a->Width(), a->Height()), QRect(552, 362, 40, 30));
    // The new image is focused and selected, and any earlier selection, here the value, is
    // cleared.
    EXPECT_EQ(img.Place().focused(), a);
    EXPECT_EQ(a->selected(), 1);
    EXPECT_EQ(other->selected(), 0) << "the selection was cleared";

    QImage big(1000, 900, QImage::Format_RGB32);
    big.fill(Qt::green);
    CMyImage *b = img.AddImageItem(big);
    ASSERT_NE(b, nullptr);
    // A 1000 x 900 picture gets a box cut to the whole Place, 0, 0, 592, 392, while the bitmap
    // keeps its own size; a null image adds nothing.
    EXPECT_EQ(QRect(b->Left(), b->Top(), b->Width(), b->Height()), QRect(0, 0, 592, 392));
    EXPECT_EQ(b->bitmap()->size(), QSize(1000, 900)) << "the picture itself is kept";
    EXPECT_EQ(img.AddImageItem(QImage()), nullptr);
}

// The file dialog is answered with ChooseInFileDialog; the image lands at the insert point (5, 6)
// with the picture's own 30 x 20 size.
TEST(MonPopup, AddImageThroughTheOpenDialog)
{
    MonitorTestState g;
    QTemporaryDir dir;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath("logo.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    EnterEditMode(form);
    img.SetInsertPoint(5, 6);
    ModalAnswerer<QFileDialog> answer([&path](QFileDialog &d) {
        EXPECT_TRUE(testsupport::ChooseInFileDialog(d, path));
    });
    form.RunCommand(MonCommand::AddImage);
    EXPECT_EQ(answer.Count(), 1);
    ASSERT_EQ(img.Place().items().size(), 1u);
    EXPECT_EQ(img.Place().items()[0]->kind(), monkind::Image);
    EXPECT_EQ(QRect(img.Place().items()[0]->Left(), img.Place().items()[0]->Top(), img.Place().items()[0]->Width(),
                    img.Place().items()[0]->Height()),
              QRect(5, 6, 30, 20));
}

TEST(MonPopup, AddImageSaysSoWhenThePictureIsRefused)
{
    MonitorTestState g;
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.bmp");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM not a picture");
    f.close();
    std::vector<platform::MessageRequest> shown;
    // The message handler records each box and answers Ok instead of showing it; it is put back
    // right after the command, before any ASSERT could return early and leave it in place.
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    TFormEM form(g.Monitor);
    EnterEditMode(form);
    QString chosen = path;
    ModalAnswerer<QFileDialog> answer([&chosen](QFileDialog &d) {
        EXPECT_TRUE(testsupport::ChooseInFileDialog(d, chosen));
    });
    form.RunCommand(MonCommand::AddImage);
    platform::SetMessageHandler(previous);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_TRUE(form.Img().Place().items().empty());
    // The message holds the reader's reason, a line on the kinds of file read, a blank line, then
    // the chosen path.
    ASSERT_EQ(shown.size(), 1u);
    // The reason of the reader and the kinds of file that are read.
    EXPECT_EQ(shown[0].text.toStdString(),
              "The picture cannot be added: it cannot be read as a BMP picture.\n"
              "Pictures are read from BMP files (*.bmp) and JPEG files (*.jpg, *.jpeg) of at most "
              "4096 x 4096 pixels.\n\n"
                  + path.toStdString());
    EXPECT_EQ(shown[0].caption, QStringLiteral("Error"));

    // In the other languages the sentence and the reason in it are the
    // user's.
    const QString png = dir.filePath("logo.png");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString empty = dir.filePath("leer.bmp");
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    // Each case gives a language index, a file and the expected start; the answerer reads chosen
    // by reference, so setting it sends the still-running answerer the next file.
    const struct {
        uint8_t language;
        QString file;
        const char *start;
    } others[] = {
        {3, png, "Obrázek nelze vložit: jeho název nekončí na .bmp, .jpg ani .jpeg.\n"},
        {1, empty, "Das Bild kann nicht eingefügt werden: die Datei ist leer.\n"},
        {2, path, "Impossible d'ajouter l'image : le fichier n'est pas lisible comme image BMP.\n"},
    };
    for (const auto &c : others) {
        // LanguageIndex is back to English straight after the command, so the checks and the next
        // case start from English.
        LanguageIndex = c.language;
        shown.clear();
        previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
            shown.push_back(r);
            return platform::MsgResult::Ok;
        });
        chosen = c.file;
        form.RunCommand(MonCommand::AddImage);
        platform::SetMessageHandler(previous);
        LanguageIndex = LangEnglish;
        ASSERT_EQ(shown.size(), 1u) << c.file.toStdString();
        EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(c.start))) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.endsWith(c.file));
    }
    EXPECT_TRUE(form.Img().Place().items().empty());
}

// A 160 x 80 logo and built-in set 1 are loaded first. The sets' total is 16,777,216 pixels: 4096
// x 4096 no longer fits, 4096 x 4092 (16,760,832) does with the logo's 12,800, and 3,584 pixels
// are left, fewer than the 4,096 of a 64 x 64 picture.
TEST(MonPopup, AddImageRefusesAPictureTheLayoutCannotStoreWithItsOthers)
{
    MonitorTestState g;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<platform::MessageRequest> shown;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        shown.push_back(r);
        return platform::MsgResult::Ok;
    });
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    QImage logo(160, 80, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    img.SetLogo(&logo);
    ASSERT_EQ(LoadBuiltInMonitorSet(img, 1), 1);
    EnterEditMode(form);
    const size_t items = img.Place().items().size();

    // A monitor set holds 4096 x 4096 pixels of pictures in all; the logo
    // takes 160 x 80 of them.
    auto picture = [](int w, int h) {
        QImage p(w, h, QImage::Format_Mono);
        p.fill(1);
        return p;
    };
    EXPECT_FALSE(img.PictureFits(picture(4096, 4096)));
    EXPECT_EQ(img.AddImageItem(picture(4096, 4096)), nullptr);
    EXPECT_EQ(img.Place().items().size(), items);
    const QImage rest = picture(4096, 4092);
    ASSERT_TRUE(img.PictureFits(rest));
    ASSERT_NE(img.AddImageItem(rest), nullptr);

    // What Add image accepts, the layout keeps: stored and read whole.
    const QString set = dir.filePath("full.vmx");
    // Writing the set returns 0 and reading it back gives MonSetOk with one item more, so what
    // AddImageItem accepted is stored whole.
    ASSERT_EQ(WriteMonitorSetFile(img, set), 0);
    CMyGroup back;
    MonitorSetLayout layout;
    ASSERT_EQ(ReadMonitorSetFile(set, back, layout), MonSetOk);
    EXPECT_EQ(back.items().size(), items + 1);

    // Less than 64 x 64 pixels are left: a picture file of that size is
    // refused, and the message says why.
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QString path = dir.filePath("small.bmp");
    ASSERT_TRUE(small.save(path, "BMP"));
    ModalAnswerer<QFileDialog> answer([&path](QFileDialog &d) {
        EXPECT_TRUE(testsupport::ChooseInFileDialog(d, path));
    });
    // The 64 x 64 file is refused through the dialog path: no item is added and the box shows
    // PicturesFullText for the path.
    form.RunCommand(MonCommand::AddImage);
    platform::SetMessageHandler(previous);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(img.Place().items().size(), items + 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, TMonImg::PicturesFullText(path));
    EXPECT_TRUE(shown[0].text.contains("4096 x 4096")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith(path));
}

// ---- add watch ----

// The picker answers with the given columns ticked on rows found by id.
struct Ticks {
    // Picker row id and its four tick columns; as the tests below use them, column 1 stands for a
    // label, 2 for a value and 3 for an indicator, and column 0 stays 0.
    int id;
    std::array<int, 4> ticks;
};

// Members are built in declaration order, so g exists before form takes g.Monitor and img binds to
// form after it; SetUp gives the form this picker and enters edit mode.
class MonAddWatch : public ::testing::Test {
protected:
    MonitorTestState g;
    TFormCIDList picker;
    TFormEM form{g.Monitor};
    TMonImg &img = form.Img();

    void SetUp() override
    {
        form.SetPicker(&picker);
        EnterEditMode(form);
    }

    // Ticks rows found by id, then closes the picker with OK or Cancel; the count returned is 1
    // when AddWatch opened the picker once. The ticks are copied into the lambda.
    int Pick(std::vector<Ticks> ticks, bool ok = true)
    {
        ModalAnswerer<TFormCIDList> answer([ticks, ok](TFormCIDList &p) {
            for (const Ticks &t : ticks) {
                CIDNode *n = PickerParts(p).List->Root().FindNode(t.id);
                ASSERT_NE(n, nullptr) << t.id;
                n->SetTicks(t.ticks);
            }
            p.done(ok ? TFormCIDList::kResultOk : TFormCIDList::kResultCancel);
        });
        form.AddWatch();
        return answer.Count();
    }

    // Items of one kind, in Place order, so at(0) is the first one added.
    std::vector<CMyComponent *> OfKind(int kind) const
    {
        std::vector<CMyComponent *> out;
        for (CMyComponent *i : img.Place().items())
            if (i->kind() == kind)
                out.push_back(i);
        return out;
    }
};

// From insert point (20, 30): row TPS is one level in, so the label starts at x 30, 10 past the
// point. The value follows 10 px after the label, and the 80 x 32 indicator 10 px after the value
// at y 34, 4 below the row's top.
TEST_F(MonAddWatch, LabelValueAndIndicatorOfANumber)
{
    img.SetInsertPoint(20, 30);
    ASSERT_EQ(Pick({{1020, {0, 1, 1, 1}}}), 1);
    ASSERT_EQ(img.Place().items().size(), 3u);
    CMyComponent *l = OfKind(monkind::Label).at(0);
    CMyComponent *v = OfKind(monkind::Value).at(0);
    CMyComponent *in = OfKind(monkind::Indicator).at(0);
    // Row TPS lies below "Basic": one level in.
    EXPECT_EQ(QPoint(l->Left(), l->Top()), QPoint(30, 30));
    EXPECT_EQ(l->Height(), 35);
    EXPECT_EQ(l->AlignV(), -1);
    EXPECT_EQ(QPoint(v->Left(), v->Top()), QPoint(l->Left() + l->Width() + 10, 30));
    EXPECT_EQ(QRect(in->Left(), in->Top(), in->Width(), in->Height()),
              QRect(v->Left() + v->Width() + 10, 34, 80, 32));
    // All three items share the row's id and its definition's Lng, are left selected, and focus
    // lands on the indicator, the last one made.
    for (CMyComponent *i : {l, v, in}) {
        EXPECT_EQ(i->id(), 1020);
        EXPECT_EQ(i->selected(), 1);
        EXPECT_EQ(i->s(), &GetDef(1020)->Lng);
    }
    EXPECT_EQ(img.Place().focused(), in);
}

// A top-level row shown as words gets an indicator covering the label and value together, widened
// 10 px on each side and of the same height.
TEST_F(MonAddWatch, AStateShownAsWordsLaysTheIndicatorBehindItsTexts)
{
    img.SetInsertPoint(20, 30);
    // "System connection" stands at the top level and shows words.
    ASSERT_EQ(Pick({{1090, {0, 1, 1, 1}}}), 1);
    CMyComponent *l = OfKind(monkind::Label).at(0);
    CMyComponent *v = OfKind(monkind::Value).at(0);
    CMyComponent *in = OfKind(monkind::Indicator).at(0);
    const QRect joint = QRect(l->Left(), l->Top(), l->Width(), l->Height())
                            .united(QRect(v->Left(), v->Top(), v->Width(), v->Height()));
    EXPECT_EQ(QRect(in->Left(), in->Top(), in->Width(), in->Height()),
              joint.adjusted(-10, 0, 10, 0));
    // Drawn first, the texts over it.
    EXPECT_LT(img.Place().IndexOf(in), img.Place().IndexOf(l));
    EXPECT_LT(img.Place().IndexOf(in), img.Place().IndexOf(v));
}

// Only column 1 is ticked for 1010, so both values of 1010 are deleted, its existing label stays
// with no second one added, and the value of 1020 is untouched.
TEST_F(MonAddWatch, UntickingDeletesEveryItemOfThatKindAndValue)
{
    AddItem<CMyValue>(img, 1010, 10, 10, 40, 20);
    AddItem<CMyValue>(img, 1010, 10, 60, 40, 20);
    AddItem<CMyLabel>(img, 1010, 10, 110, 40, 20);
    AddItem<CMyValue>(img, 1020, 10, 160, 40, 20);
    ASSERT_EQ(Pick({{1010, {0, 1, 0, 0}}}), 1);
    ASSERT_EQ(img.Place().items().size(), 2u);
    EXPECT_EQ(img.Place().items()[0]->kind(), monkind::Label);
    EXPECT_EQ(img.Place().items()[1]->id(), 1020);
    EXPECT_EQ(img.Place().focused(), nullptr) << "nothing added";
}

// From 10 px inside the bottom right corner, the whole block is moved so its right and bottom
// edges meet the Place's exactly, without going past x 0.
TEST_F(MonAddWatch, ABlockNearTheRightEdgeIsMovedLeftButNotPastTheLeftEdge)
{
    img.SetInsertPoint(img.Place().Width() - 10, img.Place().Height() - 10);
    ASSERT_EQ(Pick({{1010, {0, 1, 1, 0}}, {1020, {0, 1, 0, 0}}}), 1);
    int right = 0, bottom = 0, left = 1 << 30;
    for (CMyComponent *i : img.Place().items()) {
        right = std::max(right, i->Left() + i->Width());
        bottom = std::max(bottom, i->Top() + i->Height());
        left = std::min(left, i->Left());
    }
    EXPECT_EQ(right, img.Place().Width());
    EXPECT_GE(left, 0);
    EXPECT_EQ(bottom, img.Place().Height());

    // A block wider than the Place starts at its left edge.
    img.Place().FreeAll();
    // With the window 200 wide the block is wider than the Place; it starts at the left edge, the
    // first item 10 in from it by the row's indent.
    form.SetWindowWidth(200);
    img.SetInsertPoint(150, 0);
    ASSERT_EQ(Pick({{1010, {0, 1, 1, 1}}}), 1);
    int minLeft = 1 << 30;
    for (CMyComponent *i : img.Place().items())
        minLeft = std::min(minLeft, i->Left());
    EXPECT_EQ(minLeft, 10) << "the row's indent from the Place's left edge";
}

TEST_F(MonAddWatch, RowsBeyondTheRoomLeftGetNoItemsAndCancelAddsNothing)
{
    img.SetInsertPoint(0, 0);
    // A client 76 high leaves the Place 60 high; rows are 35 apart, so a third row would start at
    // 70, past the bottom, and gets no item.
    form.SetClientSize(592, 16 + 60);  // room for two rows: 0 and 35
    ASSERT_EQ(img.Place().Height(), 60);
    ASSERT_EQ(Pick({{1010, {0, 1, 0, 0}}, {1020, {0, 1, 0, 0}}, {1030, {0, 1, 0, 0}}}), 1);
    EXPECT_EQ(img.Place().items().size(), 2u);

    const size_t before = img.Place().items().size();
    // Cancel adds nothing even with every column ticked, and leaves no focus and no selection.
    ASSERT_EQ(Pick({{1031, {0, 1, 1, 1}}}, false), 1);
    EXPECT_EQ(img.Place().items().size(), before);
    EXPECT_EQ(img.Place().focused(), nullptr);
    EXPECT_EQ(img.Place().selCount(), 0);
}

// A value and an indicator of 1020 already in the layout show as ticks {0, 0, 1, 1} when the
// picker opens; it is then cancelled.
TEST_F(MonAddWatch, ThePickerShowsWhatTheLayoutHolds)
{
    AddItem<CMyValue>(img, 1020, 10, 10, 40, 20);
    AddItem<CMyIndicator>(img, 1020, 10, 60, 40, 20);
    std::array<int, 4> seen{};
    ModalAnswerer<TFormCIDList> answer([&seen](TFormCIDList &p) {
        seen = PickerParts(p).List->Root().FindNode(1020)->TicksBefore();
        p.done(TFormCIDList::kResultCancel);
    });
    form.AddWatch();
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(seen, (std::array<int, 4>{0, 0, 1, 1}));
}

} // namespace
