// The map editors' keys as the window hands them over: Shift and Ctrl count
// as the key event that carries them says, whatever the window's timer did
// meanwhile. The window system's own idea of the keys may lag behind its key
// events (X11 reports a modifier key's press with the state from before
// it): here the arrows' own events are the only ones that carry Shift.
#include "edit_window_rig.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

using MapKeysWindow = EditWindowTest;

// One key event as the window system delivers it to the focused widget.
void SendKey(QWidget *w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent e(type, key, modifiers);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

QPoint CellCentre(const TTab &tab, int column, int row)
{
    const TabTableLayout &l = tab.Table().Layout();
    const CSheet &s = *tab.Current();
    return QPoint(int(l.CellsLeft + (column - s.X().FirstVisible() + 0.5) * l.ColumnWidth),
                  int(l.CellsTop + (row - s.Y().FirstVisible() + 0.5) * l.RowHeight));
}

} // namespace

TEST_F(MapKeysWindow, ShiftHeldOverTicksExtendsFromTheFirstArrowAndInTheCellEditor)
{
    Start();
    ShowPage(PgAdvance);
    TTab *map = form->TabAdvance();
    ASSERT_NE(map, nullptr);
    const QPoint at = CellCentre(*map, 3, 2);
    QTest::mouseMove(map, at);
    QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(map->hasFocus());
    const TSel &sel = map->Current()->Sel();
    ASSERT_EQ(sel.SelCount(), 1);

    // Shift held, the timer ticks, then Right three times.
    Tick(2);
    for (int i = 0; i < 3; ++i) {
        SendKey(map, QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
        Tick(2);
        SendKey(map, QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_EQ(sel.SelCount(), 4);
    for (int c = 3; c <= 6; ++c)
        EXPECT_TRUE(sel.GetFlags(c, 2) & TSel::FlagSelected) << c;

    // Ctrl+C copies that one row of four cells.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(map, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(lines[0].trimmed().split(QLatin1Char('\t')).size(), 4) << lines[0].toStdString();

    // A plain arrow moves the cursor only.
    Tick();
    SendKey(map, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(sel.SelCount(), 1);

    // Insert opens the editor on "36"; Shift+Left after a tick selects text.
    map->Table().MoveCursorCell(10000 + 3, 10000 + 2, 0);
    ASSERT_EQ(Cell(map, 3, 2), 36);
    QTest::keyClick(map, Qt::Key_Insert);
    ASSERT_EQ(map->Editor().EditOpen(), 1);
    ASSERT_EQ(map->Editor().EditText(), QStringLiteral("36"));
    Tick(2);
    SendKey(map, QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(map->Editor().HasSelection());
    EXPECT_EQ(map->Editor().CaretPos(), 1);
}
