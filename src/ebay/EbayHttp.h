#pragma once

#include <QString>

#include <chrono>
#include <functional>

// The eBay window's two uses of HTTP: fetching a sample file from the maker's site
// (DownloadSampleFile) and asking whether a picture address answers (UrlExists). Both name
// themselves "QuenmarUpload", use the system's proxy settings, follow redirects as a browser
// would (never from https down to http) and give up at a deadline.
namespace EbayHttp {

inline constexpr const char* AgentName = "QuenmarUpload";

// UrlExists: true only when the address answers with status 200 before the deadline; any other
// status, a failure or the deadline gives false. The body is not read.
bool UrlExists(const QString& address, std::chrono::milliseconds deadline = std::chrono::seconds(30));

struct DownloadResult {
    enum class End { Saved, Failed, TooLong };
    End end = End::Failed;
    int status = 0; // the HTTP status of the last answer, 0 without one
    bool saved() const { return end == End::Saved; }
};

// DownloadSampleFile's transfer: the body goes to a temporary file beside target and replaces
// target only when the server answered 200 and the whole body arrived; otherwise target is left
// as it was. processEvents runs after every block and while the server is silent.
DownloadResult download(const QString& url, const QString& target,
                        std::chrono::milliseconds deadline = std::chrono::seconds(300),
                        const std::function<void()>& processEvents = {});

// The messages of DownloadSampleFile's two failures.
QString downloadFailedText();
QString downloadTooLongText();

} // namespace EbayHttp
