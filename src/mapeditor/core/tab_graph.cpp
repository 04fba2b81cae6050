/*
 * Binds the graph views to a control and takes their axes and selection from its current sheet.
 */
#include "mapeditor/core/tab_graph.h"

#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"

TTabGraph::TTabGraph(TabCoreFace &core) : core_(core) {}

TTabGraph::~TTabGraph() = default;

void TTabGraph::TakeSheetAxes()
{
    CSheet *const s = core_.Current();
    if (!s)
        return;
    // GraphOverY swaps which sheet axis comes first.
    const bool overY = (s->Flags() & SheetFlag::GraphOverY) != 0;
    firstAxis_ = overY ? &s->Y() : &s->X();
    secondAxis_ = overY ? &s->X() : &s->Y();
    dataAxis_ = &s->Data();
    selection_ = &s->Sel();
}
