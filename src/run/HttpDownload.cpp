/*
 * Turns one transfer into a hidden file beside its target and a single verdict on how it went. The
 * head hook judges the answer and makes the file, the sink hook writes the blocks, and both leave
 * their findings in shared locals that are weighed once the fetch returns. The caller's checks of
 * the finished body run only on a transfer judged whole, and any other ending discards the file.
 * Placing comes last and can still turn a whole outcome into a failed one, so the message is final
 * only after it.
 */
#include "run/HttpDownload.h"

#include <iterator>
#include <memory>
#include <optional>

namespace HttpDownload {

namespace {

// The one reading of how the transfer and the caller's checks ended, before the file's own checks.
End endOf(const HttpFetch::Result& got, const WriteResult& write, std::optional<End> refused) {
    if (got.timedOut)
        return End::TimedOut;
    if (got.stopped)
        return End::Stopped;
    if (got.tooLarge || refused == End::TooLarge)
        return End::TooLarge;
    if (got.badHead)
        return End::BadHead;
    if (!write.ok)
        return End::NotWritten;
    // Asked before whole(): a 404 refused by the head hook would otherwise read as CutShort when
    // its transfer is not whole.
    if (refused)
        return *refused;
    if (!got.whole())
        return got.status == 0 ? End::Failed : End::CutShort;
    return End::Whole;
}

} // namespace

Outcome toFile(HttpFetch::Session& session, const HttpFetch::Request& request, const QString& target, WholeFile& file,
               FileOps& files, WholeFile::Leftovers leftovers, const Checks& checks) {
    Outcome o;
    std::optional<End> refused; // why a check of ours ended the transfer
    std::unique_ptr<OutputFile> out;
    HttpFetch::Hooks hooks;
    hooks.head = [&](const HttpFetch::Head& head) {
        // The first test that fails names the end. An announced size equal to the limit passes:
        // with a limit of 1000, 1000 is taken and 1001 refused.
        if (checks.status ? !checks.status(head.status) : head.status != 200)
            refused = End::Status;
        else if (head.announced > request.sizeLimit)
            refused = End::TooLarge;
        else if (checks.accept && !checks.accept(head))
            refused = End::WrongContent;
        if (refused)
            return false;
        o.write = file.create(target, leftovers);
        if (o.write.ok) {
            out = files.newOutputFile();
            o.write = out->open(file.path());
        }
        return o.write.ok;
    };
    hooks.sink = [&](const QByteArray& block) {
        if (checks.take && !checks.take(block)) {
            refused = End::WrongContent;
            return false;
        }
        // Relies on the head hook having opened the output; a failed write stays in o.write, from
        // which endOf() makes NotWritten.
        o.write = out->write(block);
        return o.write.ok;
    };
    hooks.progress = checks.progress;
    hooks.stop = checks.stop;
    o.got = HttpFetch::fetch(session, request, hooks);
    // The last bytes may still sit in the output's buffer, so a full disk can show only at this
    // close. It must come before the verdict and before usable() reads the file; an earlier write
    // failure keeps its own text.
    if (out && out->isOpen()) {
        const WriteResult closed = out->close();
        if (o.write.ok)
            o.write = closed;
    }
    o.end = endOf(o.got, o.write, refused);
    if (o.end == End::NotWritten)
        o.why = o.write.text;
    else if (o.end == End::Whole && checks.complete && !checks.complete())
        o.end = End::WrongContent;
    else if (o.end == End::Whole && checks.usable) {
        o.why = checks.usable(file.path());
        if (!o.why.isEmpty())
            o.end = End::Unusable;
    }
    if (!o.whole())
        file.discard();
    return o;
}

bool Outcome::place(WholeFile& file) {
    if (!whole())
        return false;
    write = file.place();
    if (write.ok)
        return true;
    end = End::NotWritten;
    why = write.text;
    return false;
}

QString Outcome::message(const Words& words) const {
    // In the order of End.
    static constexpr QString Words::*Said[] = {
        nullptr,          &Words::failed,  &Words::cutShort,     &Words::status,   &Words::timedOut,  &Words::stopped,
        &Words::tooLarge, &Words::badHead, &Words::wrongContent, &Words::unusable, &Words::notWritten};
    static_assert(std::size(Said) == size_t(End::NotWritten) + 1);
    if (end == End::Whole)
        return {};
    // The end's number is the index: End::Status is 3 and picks words.status. Only an unsaid stop
    // stays empty.
    const QString& text = words.*Said[int(end)];
    return text.isEmpty() && end != End::Stopped ? words.failed : text;
}

} // namespace HttpDownload
