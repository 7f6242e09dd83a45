/*
 * Keeps one pending text per label and hands them all over in flush(), which setText() calls once
 * the interval has passed and the timer or the destructor calls otherwise.
 */
#include "common/ui/TextThrottle.h"

#include <QLabel>

#include <algorithm>

TextThrottle::TextThrottle() {
    m_later.setSingleShot(true);
    m_later.callOnTimeout([this] { flush(); });
}

TextThrottle::~TextThrottle() {
    flush();
}

void TextThrottle::setText(QLabel* label, const QString& text) {
    if (!label)
        return;
    auto held = std::find_if(m_held.begin(), m_held.end(), [label](const Held& h) { return h.label == label; });
    if (held != m_held.end())
        held->text = text;
    else if (label->text() != text)
        m_held.push_back({label, text});
    else
        return;
    if (!m_shown.isValid() || m_shown.elapsed() >= IntervalMs) {
        flush();
        return;
    }
    // A flush 20 ms ago leaves 30 ms to wait; a timer already running keeps its time.
    if (!m_later.isActive())
        m_later.start(int(IntervalMs - m_shown.elapsed()));
}

QString TextThrottle::text(const QLabel* label) const {
    for (const Held& h : m_held)
        if (h.label == label)
            return h.text;
    return label ? label->text() : QString();
}

void TextThrottle::flush() {
    m_later.stop();
    m_shown.start();
    // Swapped out first, so a setText() during the loop fills a fresh list.
    std::vector<Held> held;
    held.swap(m_held);
    for (const Held& h : held)
        if (h.label)
            h.label->setText(h.text);
}
