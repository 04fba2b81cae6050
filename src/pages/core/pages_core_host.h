// A parameter-set host that answers the calls into the pages with the
// widget-free parts of the pages: the injection base tables and the idle
// tables' dimensions. The GUI's host derives from it and adds the controls.
#pragma once

#include "params/param_host.h"

struct PagesCoreHost : ParamHost {
    void LoadInjectionMapsForBike(ParamSet &set) override;
    void UpdateIdleLabels(ParamSet &set) override;
};
