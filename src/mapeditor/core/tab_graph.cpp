#include "mapeditor/core/tab_graph.h"

TTabGraph::TTabGraph(TabCoreFace &core) : core_(core) {}

TTabGraph::~TTabGraph() = default;
