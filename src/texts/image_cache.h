// The process-wide cache of the program's pictures.
//
// A picture is made from its named resource on the first request and the
// same object is handed to every later request for that name, for the life
// of the process. The objects are shared and mutable: a caller that repaints
// one (the map editor glyphs get the button-face colour) changes it for
// every holder. Callers never free them.
#pragma once

#include <QByteArray>
#include <QImage>

// The bitmap resource of that name (found regardless of case), or null when
// there is none. name is a Windows-1250 resource name; the cache keeps its
// own copy and compares names byte for byte, case counting.
QImage *LoadBitmapResource(const char *name);

// The same for the JPEG resources, decoded once. Null when there is no such
// resource or its data cannot be decoded.
QImage *LoadJpegResource(const char *name);

// The JPEG path behind LoadJpegResource for data already in memory: returns
// the cached object when name is cached, else decodes data and caches it
// under name. Null (and nothing cached) when the data cannot be decoded.
QImage *LoadJpegData(const char *name, const QByteArray &data);

// The cache's entries in use and the entries it has room for; it grows by 50
// entries at a time and never shrinks.
struct ImageCacheSize {
    int count;
    int capacity;
};
ImageCacheSize ImageCacheState();
