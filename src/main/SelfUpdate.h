#pragma once

#include "platform/WindowLanguage.h"
#include "run/HttpDownload.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class Prompter;

// The download of the newest program and the swap of the program files (the download button
// of the main window). Widget-free: the window hands in what it must do through Hooks.
class SelfUpdate : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<WindowLanguage()> language;        // language of the messages, read when shown
        std::function<bool()> runFlagSet;                // a guarded run flag (Tag -1) is set
        std::function<void(const QString&)> showCounter; // caption of the download counter
        std::function<void(bool)> setWindowEnabled;      // the main window while downloading
        std::function<void()> hideDownloadControls;      // the counter and the download button
        std::function<void()> closeWindow;               // ends the program so the swap can run
        std::function<void(const QStringList&)> logRemovedFiles; // leftovers the sweep took, for the log
        // Starts a program detached with an argument list; never a shell string.
        std::function<bool(const QString& program, const QStringList& arguments, const QString& workingDir)> start;
    };
    enum class Outcome { Refused, Declined, Failed, Stopped, Swapping };

    SelfUpdate(Prompter& prompter, Hooks hooks, QObject* parent = nullptr);

    void setDownloadUrl(const QString& url) { m_url = url; }
    QString downloadUrl() const { return m_url; }
    // Where the SHA-256 of a program that came over plain HTTP is fetched; it counts only when it
    // comes over HTTPS end to end. By default the program's address with ".sha256" over HTTPS.
    void setChecksumUrl(const QString& url) { m_checksumUrl = url; }
    QString checksumUrl() const;
    // One deadline for the whole download (checksum included), 300 s unless shortened.
    void setDeadline(std::chrono::milliseconds d) { m_deadline = d; }
    // The largest program file taken; a longer body is cut off and not used.
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }
    static constexpr qint64 DefaultSizeLimit = qint64(512) << 20;
    // The program file to be replaced; the running executable unless set.
    void setProgramPath(const QString& path) { m_programPath = path; }
    QString programPath() const { return m_programPath; }

    // The whole update, from the refusal check to the request to close the window.
    Outcome run();
    // While run() downloads: ends the download (the program is not replaced), as the main
    // window's close asks; true when there was one to end.
    bool stopDownload();

    // Controls whose Tag at -1 refuses the update, in the order they are tested.
    static QStringList guardedRunFlags();
    // True when a control of guardedRunFlags() below root has its Tag at -1.
    static bool runFlagSetUnder(const QObject* root);

    static QString question(WindowLanguage language, const QString& version);
    // " <KB> KB ": kilobytes in the shortest general form with the locale's decimal separator.
    static QString counterText(qint64 bytes);

    static constexpr const char* AgentName = "QuenmarUpload";
    static constexpr const char* BatchName = "UpdProgrPirundel.bat";
    static constexpr const char* ScriptName = "UpdProgrPirundel.sh";

    // The swap batch the Windows build writes: fixed text, CR LF, 8-bit.
    static QByteArray windowsSwapBatch();
    // The swap script of other platforms: waits for process pid to end, keeps the old program
    // as oldFile, moves newFile to program and starts it. Paths are single-quoted.
    static QByteArray unixSwapScript(qint64 pid, const QString& newFile, const QString& program,
                                     const QString& oldFile);
    static QByteArray shellQuote(const QByteArray& text);
    // Whether a file begins as a program this platform's loader starts does (any file where no
    // such beginning is known).
    static bool looksLikeProgram(const QByteArray& firstBytes);

    // Local names of this platform: the downloaded file and the kept old program.
    QString newProgramFile() const;
    QString oldProgramFile() const;

private:
    void tell(const QString& russian, const QString& english);
    QString downloadFailedText(const QString& russianWhy = {}, const QString& englishWhy = {}) const;
    QString cannotWriteText(const QString& path, const QString& error) const;
    // A download that did not come whole or could not be put in place, in the update's words.
    void tellDownload(const HttpDownload::Outcome& o, const QString& target);
    WindowLanguage language() const;
    bool swap(const QString& downloaded);

    Prompter& m_prompter;
    Hooks m_hooks;
    QString m_url;
    QString m_checksumUrl;
    QString m_programPath;
    std::chrono::milliseconds m_deadline{std::chrono::seconds(300)};
    qint64 m_sizeLimit = DefaultSizeLimit;
    bool m_downloading = false;
    bool m_stop = false;
};
