#pragma once

#include "common/HelpLinks.h"
#include "main/SelfUpdate.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TForm7;

// Binds the help links, the history link and the download button of the main window to
// HelpLinks and SelfUpdate. Labels act as links through an event filter, so their captions stay
// plain text that the window-language switch keeps setting.
class HelpLinksWiring : public QObject {
    Q_OBJECT
public:
    explicit HelpLinksWiring(TForm7& window);

    const HelpLinks& links() const { return m_links; }
    void setLinks(const HelpLinks& links) { m_links = links; }

    // Starts the swap script; a detached start unless replaced.
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingDir)> startProgram;
    // Last say over each update before it runs (a shorter deadline, another program file).
    std::function<void(SelfUpdate&)> prepareUpdate;

    // Opens the address of a link control (Image1Click, Label25Click, SpeedButton32Click ...).
    void openLink(const QString& controlName);
    void Label65Click();
    void Label78Click();
    SelfUpdate::Outcome SpeedButton98Click();
    // The window's close while the new version downloads: the download ends and the window
    // stays for the next close. False when none downloads.
    bool stopUpdateDownload() { return m_update && m_update->stopDownload(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* find(const char* name) const;
    void linkLabel(const char* name, std::function<void()> click);
    void linkButton(const char* name, std::function<void()> click);

    TForm7& m_window;
    HelpLinks m_links;
    QHash<QObject*, std::function<void()>> m_labelClicks;
    QObject* m_doubleClicked = nullptr;
    SelfUpdate* m_update = nullptr; // while SpeedButton98Click runs it
};
