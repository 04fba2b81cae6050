// The main window as a user works it: started in its own empty data folder,
// shown and active (so the focus moves as it does on a screen), its timer
// stopped so the test ticks it, message boxes answered by the test. Edits go
// through the window's own controls: the page edits, the tabs of the page
// control, the map editors' keys and the window's commands.
#pragma once

#include "mainwindow/core/settings.h"
#include "mainwindow/hlav.h"
#include "window_parts.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class EditWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");  // the loader's socket goes into the data folder
        LanguageIndex = LangEnglish;
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes.push_back(r);
            return answer;
        });
    }
    void TearDown() override
    {
        form.reset();
        platform::SetMessageHandler(previous);
        qunsetenv("XDG_DATA_HOME");
        if (!runtimeDir.isEmpty())
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
        LanguageIndex = LangEnglish;
    }

    // Starts the window (with the unit the test linked as COM1, if any),
    // shows it and makes it active.
    void Start()
    {
        form = std::make_unique<AnsweringForm>();
        form->SetArguments({});
        if (beforeCreate)
            beforeCreate(*form);
        form->FormCreate();
        MainLoopTimer(*form)->stop();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Starts the window again with the given image as the set it had when
    // it was closed last (the settings keep it).
    void StartWithTheLastSet(const DeviceImage &image)
    {
        const QString defaultIni = form ? form->State().Folders.DefaultIniPath : QString();
        form.reset();
        ASSERT_TRUE(SaveDefaultIni(defaultIni, image, {}));
        Start();
    }

    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            form->Timer1Timer();
            QApplication::processEvents();
        }
    }

    // The user clicks a page's tab.
    void ShowPage(int page)
    {
        Control<QTabWidget>("PageControl1")->setCurrentIndex(page);
        QApplication::processEvents();
        ASSERT_EQ(Params().CurrentPage, page);
    }

    template <class T = QWidget>
    T *Control(const char *name) const
    {
        T *w = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Clicks into an edit, replaces its text by typing, and leaves the
    // cursor there.
    void TypeInto(const char *name, const QString &text)
    {
        auto *edit = Control<TEdit>(name);
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus()) << name;
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void PressEnter(const char *name)
    {
        auto *edit = Control<TEdit>(name);
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The page shown is committed as it stands: Enter in one of its edits
    // (a shown one where the page shows any).
    void CommitPage()
    {
        QWidget *sheet = Control<QTabWidget>("PageControl1")->currentWidget();
        ASSERT_NE(sheet, nullptr);
        const QList<TEdit *> edits = sheet->findChildren<TEdit *>();
        TEdit *edit = nullptr;
        for (TEdit *e : edits)
            if (e->isEnabled() && (!edit || (e->isVisible() && !edit->isVisible())))
                edit = e;
        ASSERT_NE(edit, nullptr) << "an edit on page " << Params().CurrentPage;
        if (edit->isVisible()) {
            edit->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        }
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Puts the focus on a map editor and its cursor on a cell.
    void MapCell(TTab *tab, int column, int row)
    {
        ASSERT_NE(tab, nullptr);
        tab->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        tab->Table().MoveCursorCell(10000 + column, 10000 + row, 0);
    }
    // Keys typed into the focused map editor ("10\r" types 10 and Enter).
    void MapKeys(TTab *tab, const std::string &keys)
    {
        for (char c : keys) {
            if (c == '\r')
                QTest::keyClick(tab, Qt::Key_Return);
            else
                QTest::keyClick(tab, c);
        }
        QApplication::processEvents();
    }
    int32_t Cell(TTab *tab, int column, int row) const
    {
        return tab->Current()->Data().Values()[size_t(tab->Current()->CellIndex(column, row))];
    }

    // What the window holds: the parameter set and the undo history.
    const ParamSet &Params() const { return form->State().Params; }
    const DeviceImage &Image() const { return form->State().Params.Image; }
    const UndoHistory &History() const { return form->State().History; }

    QTemporaryDir dir;
    QByteArray runtimeDir;
    std::unique_ptr<AnsweringForm> form;
    std::function<void(TFormHlav &)> beforeCreate;
    std::vector<platform::MessageRequest> boxes;
    platform::MsgResult answer = platform::MsgResult::Ok;
    platform::MessageHandler previous;
};
