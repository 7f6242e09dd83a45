#pragma once

#include <QtGlobal>

#include <malloc.h>

// Bytes the heap has handed out and not taken back, for tests that bound what a reader holds.
inline qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}
