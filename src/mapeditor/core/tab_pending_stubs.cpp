// Stand-ins for the commands, the value stepping and the popup menu, so that
// the input and the table view can call them by their names. Their owners
// replace these bodies; until then only the commands that move the table and
// switch the view do anything.
#include "mapeditor/core/tab_core.h"

