/*
 * Forwards both host calls to the free functions, and updates the idle tables without a map
 * editor.
 */
#include "pages/core/pages_core_host.h"

#include "pages/core/idle_tables.h"
#include "pages/core/injection_maps.h"

void PagesCoreHost::LoadInjectionMapsForBike(ParamSet &set) { ::LoadInjectionMapsForBike(set); }

void PagesCoreHost::UpdateIdleLabels(ParamSet &set) { UpdateIdleTables(set); }
