// The main window as a user works it: started in its own empty data folder,
// shown and active (so the focus moves as it does on a screen), its timer
// stopped so the test ticks it, message boxes answered by the test. Edits go
// through the window's own controls: the page edits, the tabs of the page
// control, the map editors' keys and the window's commands.
#pragma once

#include "hlav_test_access.h"
#include "mainwindow/hlav.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <QApplication>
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
        LanguageIndex = 0;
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
        LanguageIndex = 0;
    }

    // Starts the window without a port (or with the one the test linked
    // as COM1 when linked is set), shows it and makes it active.
    void Start(bool linked = false)
    {
        form = std::make_unique<TFormHlav>();
        HlavTestAccess::Arguments(*form) = {};
        if (!linked)
            form->Params.ComPort = -2;
        if (beforeCreate)
            beforeCreate(*form);
        form->FormCreate();
        HlavTestAccess::Timer1(*form)->stop();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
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
        HlavTestAccess::Controls(*form).PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        ASSERT_EQ(form->Params.CurrentPage, page);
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

    // Puts the focus on a map editor and its cursor on a cell.
    void MapCell(TTab *tab, int column, int row)
    {
        ASSERT_NE(tab, nullptr);
        tab->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        tab->MoveCursorCell(10000 + column, 10000 + row, 0);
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
        return tab->Current->Data.Values[size_t(tab->Current->CellIndex(column, row))];
    }

    UndoHistory &History() const { return HlavTestAccess::History(*form); }

    QTemporaryDir dir;
    QByteArray runtimeDir;
    std::unique_ptr<TFormHlav> form;
    std::function<void(TFormHlav &)> beforeCreate;
    std::vector<platform::MessageRequest> boxes;
    platform::MsgResult answer = platform::MsgResult::Ok;
    platform::MessageHandler previous;
};
