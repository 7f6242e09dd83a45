#pragma once

#include <QString>

// The key a table's options are kept under in the run's options: the table's stem and the type of
// the options its page fills and its run reads. One constant per table, declared beside the
// table's declaration and named by both sides, so a stem is spelt once and a key of another
// options type does not compile.
template <class O> struct TableKey {
    using Options = O;
    const char* stem; // Latin-1, the stem its registry row carries

    QString text() const { return QString::fromLatin1(stem); }
};
