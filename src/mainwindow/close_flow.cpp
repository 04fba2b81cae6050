// The main window's close: the question it asks while the unit is being
// programmed or holds only part of the set shown, and the end that the
// desktop session asks for.
#include "mainwindow/hlav_p.h"

#include "texts/message_slots.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// A new text for the question while it is open. The box keeps its size and
// its buttons where they are, so that a click aimed at one of them still
// hits it: the box sizes itself for the new text as ever (wrapping it where
// it is long) and then keeps at least the size it had (a shorter text leaves
// the box as it was; a longer one gets the room it needs). A minimum on the
// text's label instead would keep the box from wrapping a longer text, which
// then runs past the box's edge.
void SetTextKeepingPlaces(QMessageBox &box, const QString &text)
{
    const QSize before = box.isVisible() ? box.size() : QSize();
    box.setText(text);
    if (before.isValid())
        box.setFixedSize(box.size().expandedTo(before));
}

} // namespace

bool FormHlavPrivate::MayCloseNow()
{
    const bool anyway = std::exchange(CloseAnyway, false);
    if (EndingSession)
        return true;
    // A second close while the question is open waits for its answer.
    if (CloseBox) {
        CloseBox->raise();
        CloseBox->activateWindow();
        return false;
    }
    if (!FormCreated)
        return true;
    const CloseHold hold = WhatHoldsTheClose(Comms.Link);
    if (hold == CloseHold::None || (hold == CloseHold::PartOfSet && anyway))
        return true;
    CloseAfterProgramming = false;
    AskToClose(hold);
    return false;
}

void FormHlavPrivate::AskToClose(CloseHold hold)
{
    DismissCloseQuestion();
    auto *box = new QMessageBox(&q);
    box->setObjectName(QStringLiteral("CloseQuestion"));
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(Lang.MessageSlots[msg::Title].trimmed());
    box->setIcon(hold == CloseHold::Programming ? QMessageBox::Question : QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(CloseQuestionText(hold, Comms.Link, LinkGlue));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Enter: for a run going on, let it finish and close; for part of a
    // set, stay (the safe answer).
    box->setDefaultButton(hold == CloseHold::Programming ? QMessageBox::Yes : QMessageBox::No);
    QObject::connect(box, &QMessageBox::finished, &q, [this, box, hold] {
        const bool yes = box->clickedButton() && box->standardButton(box->clickedButton()) == QMessageBox::Yes;
        if (CloseBox == box)
            CloseBox = nullptr;
        box->setObjectName(QString());
        box->deleteLater();
        CloseQuestionAnswered(hold, yes);
    });
    CloseBox = box;
    CloseBoxHold = hold;
    box->open();
}

void FormHlavPrivate::CloseQuestionAnswered(CloseHold hold, bool yes)
{
    if (!yes || Closed)
        return;
    // The box followed the run while it was open, so the state is still the
    // one it asked about.
    if (hold == CloseHold::Programming && Comms.Link.TransferMode == kTransferProgram) {
        CloseAfterProgramming = true;
        return;
    }
    CloseAnyway = hold == CloseHold::PartOfSet;
    q.close();
}

void FormHlavPrivate::DismissCloseQuestion()
{
    QMessageBox *box = std::exchange(CloseBox, nullptr);
    if (!box)
        return;
    QObject::disconnect(box, &QMessageBox::finished, &q, nullptr);
    box->setObjectName(QString());
    box->hide();
    box->deleteLater();
}

void FormHlavPrivate::FollowCloseQuestion()
{
    if (Closed)
        return;
    const CloseHold hold = WhatHoldsTheClose(Comms.Link);
    // Closed from outside the loop's step: the step may be the port's own
    // (its watch would be closed under it).
    auto closeSoon = [this] { QTimer::singleShot(0, &q, [this] { q.close(); }); };
    if (CloseAfterProgramming && hold != CloseHold::Programming) {
        // The run the close waited for has ended: the close goes on, and
        // asks again when the run left part of the set.
        CloseAfterProgramming = false;
        closeSoon();
        return;
    }
    if (!CloseBox)
        return;
    if (hold == CloseBoxHold) {
        const QString text = CloseQuestionText(hold, Comms.Link, LinkGlue);
        if (CloseBox->text() != text)
            SetTextKeepingPlaces(*CloseBox, text);
        return;
    }
    // What the box asked about is over: without anything pending the close
    // that was asked for goes on; else the question is the new one.
    if (hold == CloseHold::None) {
        DismissCloseQuestion();
        closeSoon();
    } else {
        AskToClose(hold);
    }
}

void TFormHlav::EndSession()
{
    if (d->Closed)
        return;
    d->EndingSession = true;
    d->CloseAfterProgramming = false;
    d->DismissCloseQuestion();
    if (d->InFormClose) {
        // The shut-down runs and asks whether to stay: it goes on instead.
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
        return;
    }
    close();
}
