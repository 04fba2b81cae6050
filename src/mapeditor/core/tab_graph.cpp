#include "mapeditor/core/tab_graph.h"

TTabGraph::TTabGraph(TTabCore &core) : core_(core) {}

TTabGraph::~TTabGraph() = default;
