#include "run/HttpDownload.h"

#include <memory>

namespace HttpDownload {

Outcome toFile(HttpFetch::Session& session, const HttpFetch::Request& request, const QString& target, WholeFile& file,
               FileOps& files, WholeFile::Leftovers leftovers, const Checks& checks) {
    Outcome o;
    std::unique_ptr<OutputFile> out;
    HttpFetch::Hooks hooks;
    hooks.head = [&](const HttpFetch::Head& head) {
        if (checks.accept && !checks.accept(head))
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
            o.wrongContent = true;
            return false;
        }
        o.write = out->write(block);
        return o.write.ok;
    };
    hooks.progress = checks.progress;
    hooks.stop = checks.stop;
    o.got = HttpFetch::fetch(session, request, hooks);
    if (out && out->isOpen()) {
        const WriteResult closed = out->close();
        if (o.write.ok)
            o.write = closed;
    }
    if (!o.whole())
        file.discard();
    return o;
}

} // namespace HttpDownload
