#pragma once

#include "common/ui/ListLogView.h"
#include "platform/Prompter.h"
#include "platform/WindowLanguage.h"
#include "site/SiteLog.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class MainWindowFrame;

// The run window of the site generator: the run log, the brand progress, the current step, the
// working set, and the stop, close and save-log buttons. Borderless, on top and modal for the
// whole program, so nothing else can be started or closed while it is shown. The run starts at
// the first activation after each showing.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QListWidget* ListBox1;     // the run log; its Tag is the number of the log part
    QProgressBar* ProgressBar1;
    QLabel* Label1;            // "NAME OF PROCESS :"
    QLabel* Label2;            // the current step
    QLabel* Label3;            // "Memory (working Set) :"
    QLabel* Label4;            // the working set
    QToolButton* SpeedButton243; // stop; its Tag is the run flag
    QToolButton* SpeedButton1;   // close
    QToolButton* SpeedButton138; // save and open the log

    // The main window this window belongs to: disabled while it is shown, its prompter, opener and
    // window language.
    void attachTo(MainWindowFrame& frame);
    // The build, run once per showing at the first activation.
    std::function<void()> run;

    // Shows the window over the main window and starts the build (FormShow, then FormActivate).
    void showAndRun();
    bool runInProgress() const { return m_running; }

    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void SpeedButton243Click();
    void SpeedButton1Click();
    void SpeedButton138Click();

    SiteLog& log() { return *m_log; }
    WindowLanguage language() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The run log in ListBox1; lines reach the list in batches (ListLogView).
    class ListLog : public SiteLog {
    public:
        explicit ListLog(QListWidget* list) : m_list(list), m_view(list) {}
        int count() const override { return m_view.count(); }
        QString line(int row) const override { return m_view.line(row); }
        void append(const QString& line) override { m_view.append(line); }
        void insert(int row, const QString& line) override { m_view.insert(row, line); }
        void setLine(int row, const QString& line) override { m_view.setLine(row, line); }
        void clear() override { m_view.clear(); }
        int currentRow() const override { return m_view.currentRow(); }
        void setCurrentRow(int row) override { m_view.setCurrentRow(row); }
        int part() const override;
        void setPart(int part) override;
        void flush() { m_view.flush(); }

    private:
        QListWidget* m_list;
        ListLogView m_view;
    };

    MainWindowFrame* m_frame = nullptr;
    std::optional<WindowPrompter> m_prompter; // the main window's, owned by this window
    std::unique_ptr<ListLog> m_log;
    bool m_running = false;
    bool m_ranThisShowing = true;
};
