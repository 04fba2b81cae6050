// Range and order clamps of the device image. ValidateParams moves every
// constrained field to the nearest allowed value (it never reports anything)
// and keeps the interface language and the two port choices in range.
#pragma once

#include "params/device_image.h"

struct ParamSet;

// The clamp primitives work on n consecutive fields from a byte offset (byte
// primitives) or a word index (word primitives); values are compared widened
// to int. Every call keeps to the image: a run that would leave it is cut at
// its end.

// Strictly ascending run: element i ends in [min + i, max - (n - 1) + i].
void ClampAscendingBytes(DeviceImage &image, int offset, int min, int max, int n);
void ClampAscendingWords(DeviceImage &image, int index, int min, int max, int n);
// Strictly descending run: element i ends in [min + (n - 1 - i), max - i].
void ClampDescendingWords(DeviceImage &image, int index, int min, int max, int n);
// Plain range clamps.
void ClampBytes(DeviceImage &image, int offset, int min, int max, int n);
void ClampSignedBytes(DeviceImage &image, int offset, int min, int max, int n);
void ClampWords(DeviceImage &image, int index, int min, int max, int n);

// Column counts of the rpm maps that the conversion indexes with: 1..15, and
// 0 (which stands for 15) read as 15.
inline constexpr int kMapColumns = 15;
int MapColumnCount(int stored);

// Clamps the image and the form's language and port choices in place.
void ValidateParams(ParamSet &set);

// Start-up self-check of the image and live-frame layouts: shows a message
// for each field enumeration that outgrows its storage. Returns the number of
// messages shown.
int CheckEnumSizes();
