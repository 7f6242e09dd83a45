#pragma once

#include <QString>

#include <stdexcept>

// A failure of one file in a tool of the CSV page; the text is the system's or ours and is shown
// or counted by the run.
class CsvToolError : public std::runtime_error {
public:
    explicit CsvToolError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
