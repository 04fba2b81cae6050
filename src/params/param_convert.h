// Conversion between the device image and the record in display units, with
// the map tables that the pages own. The record's table pointers may be null
// (the pages are not built yet, or in tests): such a table is skipped and
// every other field is still converted.
#pragma once

struct ParamSet;
class CSheet;

// Fills the record and the tables from the image; also normalises the map
// column counts (AdrbJetN1 to AdrbServoN) and the terminators of the name and
// the memo (AdrbBikeNameLast, AdrbMemoLast).
void ImageToRecord(ParamSet &set);
// Writes the record and the tables back into the image (and orders the three
// throttle calibration fields of the record).
void RecordToImage(ParamSet &set);
// Sets up both injection tables' axes for the defaults: 15 x 10, neither
// axis collapsed, X points from AdrbRpmJet1A / AdrbRpmJet2A, Y the throttle
// points. The cells are left alone.
void FillInjMapTables(ParamSet &set);

// Idle tables 0 and 1: the factor between a stored word and a cell, chosen
// by the data dimension's unit ("%" 1.0, "V" 5.0, else its scale).
double IdleTableFactor(const CSheet &sheet);
