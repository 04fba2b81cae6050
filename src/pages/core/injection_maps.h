// The default injection maps as base tables of the Injection page's two
// injection sheets: the bike's default maps (10 throttle rows x 10 rpm
// columns on their own axes) resampled onto each sheet's axes.
#pragma once

struct ParamSet;

// Rebuilds the default maps of the current bike, sets them as the base of
// both injection sheets (cells x 100: tenths of the image unit, as the
// sheets hold them) and resamples them into the sheets' BaseOnAxes. A sheet
// that is missing or has no percent arrays is skipped.
void LoadInjectionMapsForBike(ParamSet &set);
