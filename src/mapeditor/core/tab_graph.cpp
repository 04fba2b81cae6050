#include "mapeditor/core/tab_graph.h"

TTabGraph::TTabGraph() = default;

TTabGraph::~TTabGraph() = default;
