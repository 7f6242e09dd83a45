#pragma once

#include "platform/HttpFetch.h"
#include "run/OutputFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

struct ExportContext;

// The HTTP transfer of one article document from the catalogue's document server.
//
// The body goes to a marked file beside the target (PartFiles) and replaces the target only when
// the server answered 200 or 202 with a type a PDF document can come as, the whole (decoded) body
// arrived, and it stayed within the size limit (counted as it is unpacked), so a failed download
// keeps an earlier document whole. The deadline is watched while the body streams in, not only
// when the server pauses. Redirects are followed only within the same scheme, host and port, the
// credentials with them; anywhere else the answer counts as the redirect's status. Failures are
// logged under "[error:ExportPDF]"; the credentials never reach the log.
class DocumentFetcher {
public:
    enum class Outcome { Saved, Failed, WriteFailed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        WriteResult write; // the failed write of WriteFailed (nothing logged yet)
        bool saved() const { return outcome == Outcome::Saved; }
    };

    explicit DocumentFetcher(ExportContext& ctx);

    // One deadline for a whole document, counted from the request; a timer enforces it, so a
    // server that goes silent cannot hold the run.
    void setDeadline(std::chrono::milliseconds d) { m_deadline = d; }
    // The largest document taken; a longer body is cut off and not saved.
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }
    static constexpr qint64 DefaultSizeLimit = qint64(256) << 20;
    // Whether an answer's Content-Type can carry a PDF document: none given, a PDF type, or a
    // generic binary one. An HTML error page sent with status 200 is not a document.
    static bool acceptsContentType(const QByteArray& contentType);
    // CheckBox95: on a connection problem, tell the operator and raise the stop flag of a running
    // export, so that the exporter's stop question comes next.
    void setPauseOnProblems(bool pause) { m_pause = pause; }
    // Label69: " <KB> KB" while a body arrives; an empty text hides the label.
    void setSizeDisplay(std::function<void(const QString&)> show) { m_showSize = std::move(show); }

    // credentials: the Base64 text of "user:password" for the Basic authorization.
    Result DownloadDocument(const QString& url, const QString& target, const QByteArray& credentials);

    // " " + the kilobytes in the general number form (up to 15 digits, the locale's separator) + " KB".
    static QString sizeText(qint64 bytes);
    static constexpr const char* UserAgent =
        "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; Maxthon; Mozilla/4.0 (compatible; MSIE "
        "6.0; Windows NT 5.1; SV1) ; .NET CLR 1.1.4322; .NET CLR 1.0.3705; .NET CLR 2.0.50727; .NET CLR "
        "3.0.4506.2152; .NET CLR 3.5.30729; .NET4.0C; .NET4.0E; WebMoney Advisor)";

private:
    void logError(const QString& text);
    void pause();
    void showSize(const QString& text) {
        if (m_showSize)
            m_showSize(text);
    }

    ExportContext& m_ctx;
    std::chrono::milliseconds m_deadline{std::chrono::seconds(180)};
    qint64 m_sizeLimit = DefaultSizeLimit;
    bool m_pause = false;
    std::function<void(const QString&)> m_showSize;
    HttpFetch::Session m_session; // the document server's connections, kept from one document to the next
};
