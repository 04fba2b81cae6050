// Fitting of controls placed at fixed pixel positions to the texts they show.
//
// The forms keep the positions of their layouts, which were made for another
// font. FitControls gives each text the room it needs, measured with the
// control's own font: a label, check box, radio button or button grows to its
// text; an edit grows to the widest text it must show; a control that lays
// out its own children (it has a layout, or says so) grows to its minimum
// size. Then a control that was right of a grown one moves right, together
// with the controls that shared its left edge (a column stays aligned), and
// one that was below moves down with the line of controls of its row (a row
// stays aligned); a group box or a window grows to hold its children, which
// stand as much lower as its title reaches lower than at the layout's font.
// Inside given bounds (a page's sheet), a column that runs past them moves
// left as far as the gaps allow (never onto a group box's frame), and a
// group box that is wider than it needs shrinks.
//
// Every call starts again from the positions the controls had before the
// first fit (a control the program moved since is taken where it is now), so
// a language with shorter texts gets the layout's positions back.
//
// Properties a control may carry to steer the fit:
//   "fitTexts" (QStringList): texts it must be able to show besides its own
//       (the widest values of a live label);
//   "fitAnchor" (QObject *): the sibling whose right edge it sits at (an
//       up-down beside its edit); it moves with it, and its
//       "fitAnchorTexts" (QStringList) must fit into that sibling;
//   "fitLeaf" (bool): it lays out its own children; its minimumSizeHint is
//       what it needs.
#pragma once

#include <QRect>
#include <QSize>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace platform {

// Fits the children of container (and theirs, innermost first). bounds: the
// area they must stay inside (from the container's top left); empty: the
// container grows to hold them instead (its minimum size when a layout of
// its parent or a scroll area sizes it).
void FitControls(QWidget *container, QSize bounds = QSize());

// The top of a group box's contents: below its title and the frame line,
// as its style and font put them.
int GroupContentsTop(const QGroupBox *group);

// The room a line edit shows its text in, at its present size (the style's
// contents less the text margins, two pixels left and right, one above and
// below, and one more on the right for the caret).
QRect EditRoom(const QLineEdit *e);

// The room a control needs for its own text and its "fitTexts", at least its
// present size; for the other controls their present size.
QSize TextRoom(const QWidget *control);

} // namespace platform
