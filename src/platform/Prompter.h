#pragma once

#include <QPointer>
#include <QString>

// Every message box and question of the program goes through a Prompter. The caller picks the
// text in the window language; the real one shows a Qt message box, tests script the answers.
class Prompter {
public:
    enum class Kind { Information, Warning, Error, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Prompter() = default;

    virtual Answer ask(const QString& text, Buttons buttons, Kind kind, const QString& title) = 0;
    // Asks on behalf of a window, which owns the box; a prompter that shows no box ignores it.
    virtual Answer askFor(QObject* window, const QString& text, Buttons buttons, Kind kind, const QString& title) {
        Q_UNUSED(window);
        return ask(text, buttons, kind, title);
    }

    void message(const QString& text, Kind kind = Kind::Information, const QString& title = {}) {
        ask(text, Buttons::Ok, kind, title);
    }
    bool askYesNo(const QString& text, const QString& title = {}) {
        return ask(text, Buttons::YesNo, Kind::Question, title) == Answer::Yes;
    }
};

// The prompter of one window: every box it asks for is owned by that window, whoever calls.
class WindowPrompter : public Prompter {
public:
    WindowPrompter(Prompter& inner, QObject* window) : m_inner(inner), m_window(window) {}

    Answer ask(const QString& text, Buttons buttons, Kind kind, const QString& title) override {
        return m_inner.askFor(m_window, text, buttons, kind, title);
    }
    Answer askFor(QObject* window, const QString& text, Buttons buttons, Kind kind, const QString& title) override {
        return m_inner.askFor(window ? window : m_window.data(), text, buttons, kind, title);
    }

private:
    Prompter& m_inner;
    QPointer<QObject> m_window;
};

// Shows QMessageBox with standard buttons; the title defaults to the application name. The box is
// owned by the asking window when that is shown, otherwise by a shown window of the program (the
// active one first), never by nothing while a window is open: a box without an owner is modal to
// no window and stays behind when another application has the focus.
class QtPrompter : public Prompter {
public:
    Answer ask(const QString& text, Buttons buttons, Kind kind, const QString& title) override;
    Answer askFor(QObject* window, const QString& text, Buttons buttons, Kind kind, const QString& title) override;
};
