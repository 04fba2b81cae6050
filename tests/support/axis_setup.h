// An axis set up for a test: its code, its scale and its points.
#pragma once

#include "mapdata/sheet.h"

#include <vector>

inline void SetAxis(CAxe &a, const char *code, double scale, const std::vector<int> &values)
{
    a.SetCode(code);
    a.SetScale(scale);
    a.SetCount(int(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        a.Values()[i] = values[i];
}
