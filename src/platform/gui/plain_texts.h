// Texts shown as they stand where Qt would read marks or markup in them.
//
// Every text of ours that a label, a tool tip, a menu item or a window
// caption shows may come from outside the program (a unit's name, a file's
// or a folder's name, a bike name, a memo, a monitor set's texts, a reason
// that quotes a path), so none is ever taken as rich text: a label is made
// by NewPlainLabel (or given ShowAsPlainText), a tool tip goes through
// ToolTipAsIs. A tag such as "<img src=...>" in a unit's name then shows as
// those characters, and never loads a file or sizes the window.
//
// Menu items and buttons read '&' as the mark of an accelerator letter, a
// window's caption "[*]" as the place of the changed mark.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {

// A label, child of parent, that shows its text as plain text, never as
// rich text or Markdown (the format is set before the text).
QLabel *NewPlainLabel(QWidget *parent, const QString &text = QString());

// The same for a label made otherwise (a class of its own): plain text from
// now on.
void ShowAsPlainText(QLabel &label);

// A tool tip that shows text as it stands. Qt takes a tool tip that looks
// like markup as rich text; such a text is given escaped, every blank and
// line break kept. Any other text is given unchanged.
QString ToolTipAsIs(const QString &text);

// The caption for a menu item or a button that shows text as it stands:
// every '&' doubled, so that none marks a letter.
QString MenuTextAsIs(const QString &text);

// The window caption that shows text as it stands: every "[*]" doubled, so
// that none is taken for the place of the changed mark.
QString CaptionAsIs(const QString &text);

// Every message box of the application, Qt's own too (those of its Open,
// Save and print dialogs quote the name that was typed), shows its text as
// plain text from now on.
void ShowMessageBoxesAsPlainText();

} // namespace platform
