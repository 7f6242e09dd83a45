#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

// Answers prompts from a queue of expectations. A prompt whose text does not start with the
// next expected prefix (or that comes when nothing is expected) answers No/Ok, is recorded as a
// surprise, and fails the test at verify(); nothing ever blocks.
class ScriptedPrompter : public Prompter {
public:
    struct Expectation {
        QString prefix;
        Answer answer;
    };

    void expect(const QString& prefix, Answer answer = Answer::Ok) { m_queue.append({prefix, answer}); }
    Answer ask(const QString& text, Buttons buttons, Kind kind, const QString& title) override;
    Answer askFor(QObject* window, const QString& text, Buttons buttons, Kind kind, const QString& title) override;

    // Runs as each prompt comes, before it is answered, with the window that owns its box (none
    // when the caller named none): what the operator sees at that moment.
    std::function<void(const QString& text, QObject* owner)> onAsk;

    const QStringList& asked() const { return m_asked; }
    const QStringList& surprises() const { return m_surprises; }
    bool pending() const { return !m_queue.isEmpty(); }
    void clear() {
        m_queue.clear();
        m_asked.clear();
        m_surprises.clear();
    }
    // QVERIFY-friendly: true when every expectation was used and nothing surprising was asked.
    bool verify(QString* why = nullptr) const;

private:
    QList<Expectation> m_queue;
    QStringList m_asked;
    QStringList m_surprises;
    QPointer<QObject> m_owner;
};
