// Helpers of the monitor window tests: a window shown off screen, items put
// into its Place, modal dialogs answered from inside their loop.
#pragma once

#include "extmonitor/monitor_window.h"
#include "extmonitor/mon_dialogs.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"
#include "link/live_values.h"
#include "support/file_dialog_choice.h"
#include "texts/lngstr.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace montest {

// What a test's monitor windows share (as the main window shares it with
// its monitor), and the process-wide state the monitor reads (the language,
// the live-value table) back to its start for each test.
struct MonitorTestState {
    MonitorMembers Monitor;
    MonitorTestState()
    {
        LanguageIndex = LangEnglish;
        ResetLiveValueTable();
    }
    ~MonitorTestState() { LanguageIndex = LangEnglish; }
};

// The window's popup menu and its tick, as the window holds them.
inline QMenu *PopupOf(const TFormEM &form)
{
    return form.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
}
inline QTimer *TimerOf(const TFormEM &form)
{
    return form.findChild<QTimer *>(QStringLiteral("TimerMonitor"));
}

template <class Item>
Item *AddItem(TMonImg &img, int id, int left, int top, int width, int height)
{
    auto *item = new Item();
    img.Place().Insert(item);
    item->SetId(id);
    item->SetLeft(left);
    item->SetTop(top);
    item->SetWidth(width);
    item->SetHeight(height);
    return item;
}

inline CMyText *AddText(TMonImg &img, const QString &text, int left, int top)
{
    auto *t = new CMyText();
    img.Place().Insert(t);
    t->SetStr(text);
    t->SetLeft(left);
    t->SetTop(top);
    t->SetHeight(35);
    t->FitToText();
    return t;
}

// Runs action on the modal widget of type T once one is open (polling the
// event loop), at most once; returns how many such dialogs were answered.
template <class T>
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(T &)> action) : action_(std::move(action))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (w == nullptr || w == last_.data())
                return;
            if (T *t = qobject_cast<T *>(w)) {
                last_ = w;
                ++count_;
                action_(*t);
            }
        });
        timer_.start();
    }
    int Count() const { return count_; }

private:
    std::function<void(T &)> action_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int count_ = 0;
};

// Enters edit mode as the timer does it.
inline void EnterEditMode(TFormEM &form)
{
    if (!form.Img().EditButton()->state())
        form.Img().ToggleEditMode();
    form.OnTimer();
}

} // namespace montest
