#pragma once

#include "platform/HttpFetch.h"
#include "run/FileOps.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The one download to a file (the eBay window's sample files, article documents, the
// self-update): the file is made beside its target (WholeFile) once the answer's head is taken,
// each block of the body goes through an output file of the caller's file operations, and a
// download that did not come whole, or that the caller's checks refused, leaves nothing. A whole
// one waits beside the target for the caller's place(). How it ended is read here once (End), and
// each caller only says it in its own words (Words).
namespace HttpDownload {

enum class End {
    Whole,        // the file is whole beside its target (in place, after place())
    Failed,       // no answer: no connection, a failed handshake
    CutShort,     // the body of a taken answer ended before its end (a broken connection)
    Status,       // an answer of a status the caller does not take; its body is not read
    TimedOut,     // the deadline passed
    Stopped,      // the caller's stop, or the program quitting
    TooLarge,     // a body past the size limit (unpacked, when packed), or announced so
    BadHead,      // a head or trailers past their cap, or a header line libcurl cannot read
    WrongContent, // the head's type or the bytes are no file of the kind asked for
    Unusable,     // whole, but the caller's check of the file refused it (why)
    NotWritten,   // the file could not be made, written or put in place (why)
};

// What a caller says of each end. An empty text says the failed one, except for a stop, which a
// caller may leave unsaid.
struct Words {
    QString failed;
    QString cutShort;
    QString status;
    QString timedOut;
    QString stopped;
    QString tooLarge;
    QString badHead;
    QString wrongContent;
    QString unusable;
    QString notWritten;
};

struct Checks {
    // The statuses whose body is taken (200 alone when not given); any other ends the download.
    std::function<bool(int)> status = {};
    // The rest of the answer's head: false refuses its body (WrongContent), and no file is made.
    std::function<bool(const HttpFetch::Head&)> accept = {};
    // Each block before it is written: false ends the transfer (WrongContent).
    std::function<bool(const QByteArray&)> take = {};
    // The whole body, its file closed: false when it is no file of the kind asked for (WrongContent).
    std::function<bool()> complete = {};
    // Then the file at its hidden name: why it cannot be used (Unusable), empty when it can.
    std::function<QString(const QString& path)> usable = {};
    std::function<void(qint64)> progress = {};
    // Only reads the caller's stop: the transfer's loop runs the window's events meanwhile.
    std::function<bool()> stop = {};
};

struct Outcome {
    End end = End::Failed;
    HttpFetch::Result got;
    WriteResult write; // NotWritten: the failure to make, write or place the file
    QString why;       // NotWritten: the system's words; Unusable: the caller's check's
    bool whole() const { return end == End::Whole; }
    // Renames a whole file over its target; false (NotWritten, the file gone) when that fails.
    bool place(WholeFile& file);
    QString message(const Words& words) const;
};

Outcome toFile(HttpFetch::Session& session, const HttpFetch::Request& request, const QString& target, WholeFile& file,
               FileOps& files, WholeFile::Leftovers leftovers, const Checks& checks);

} // namespace HttpDownload
