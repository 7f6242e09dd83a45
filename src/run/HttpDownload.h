#pragma once

#include "platform/HttpFetch.h"
#include "run/FileOps.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The one download to a file (the eBay window's sample files, article documents, the
// self-update): the file is made beside its target (WholeFile) once the answer's head is taken,
// each block of the body goes through an output file of the caller's file operations, and a
// transfer that did not come whole leaves nothing. A whole one waits beside the target for the
// caller's own checks and its place().
namespace HttpDownload {

struct Checks {
    // The answer's head: false refuses its body, and no file is made.
    std::function<bool(const HttpFetch::Head&)> accept = {};
    // Each block before it is written: false ends the transfer (wrongContent).
    std::function<bool(const QByteArray&)> take = {};
    std::function<void(qint64)> progress = {};
    std::function<bool()> stop = {};
};

struct Outcome {
    HttpFetch::Result got;
    WriteResult write; // the first failure to make or write the file
    bool wrongContent = false;
    // The file is whole beside its target.
    bool whole() const { return got.whole() && write.ok && !wrongContent; }
};

Outcome toFile(HttpFetch::Session& session, const HttpFetch::Request& request, const QString& target, WholeFile& file,
               FileOps& files, WholeFile::Leftovers leftovers, const Checks& checks);

} // namespace HttpDownload
