// Which table points of the 3-D surface carry a value label.
#pragma once

class CAxe;
class CSheet;

// mode 0 none, 1 only the live point, 2 the interesting points (live point,
// selection corners, a small selection, strict local extrema), 3 all.
// column and row are graph positions (along the first and second axis);
// positions outside the table never pass the extremum test.
bool ValueLabelVisible(int mode, int column, int row, int flags, int selectedCount,
                       const CAxe &first, const CAxe &second, const CAxe &data, int liveColumn,
                       int liveRow, const CSheet &sheet);
