// The grid of values that step by 1 % (tables with SheetFlag::GeometricSteps):
// 1200 entries, 100.0, then each the previous times 1.01 (computed in double,
// stored as float). Built once, when the program is compiled.
#pragma once

#include <array>
#include <cstddef>

constexpr std::size_t kGeometricStepCount = 1200;

constexpr std::array<float, kGeometricStepCount> MakeGeometricStepGrid()
{
    std::array<float, kGeometricStepCount> grid{};
    grid[0] = float(100.0);
    for (std::size_t i = 1; i < grid.size(); ++i)
        grid[i] = float(double(grid[i - 1]) * 1.01);
    return grid;
}

inline constexpr std::array<float, kGeometricStepCount> GeometricStepGrid = MakeGeometricStepGrid();
