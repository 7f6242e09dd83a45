#include "ScriptedPrompter.h"

Prompter::Answer ScriptedPrompter::ask(const QString& text, Buttons buttons, Kind, const QString&) {
    m_asked.append(text);
    if (onAsk)
        onAsk(text, m_owner);
    if (!m_queue.isEmpty() && text.startsWith(m_queue.first().prefix))
        return m_queue.takeFirst().answer;
    m_surprises.append(text);
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}

bool ScriptedPrompter::verify(QString* why) const {
    QStringList problems;
    for (const auto& s : m_surprises)
        problems << QStringLiteral("unexpected prompt: ") + s;
    for (const auto& e : m_queue)
        problems << QStringLiteral("expected prompt never came: ") + e.prefix;
    if (why)
        *why = problems.join(QLatin1Char('\n'));
    return problems.isEmpty();
}

Prompter::Answer ScriptedPrompter::askFor(QObject* window, const QString& text, Buttons buttons, Kind kind,
                                          const QString& title) {
    const QPointer<QObject> outer = m_owner;
    m_owner = window;
    const Answer answer = ask(text, buttons, kind, title);
    m_owner = outer;
    return answer;
}
