#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// A failure of the run's own file work, named like the failures the log lines show.
class ExportError : public std::runtime_error {
public:
    ExportError(const QString& className, const QString& message)
        : std::runtime_error(message.toStdString()), m_className(className), m_message(message) {}
    QString className() const { return m_className; }
    QString message() const { return m_message; }

private:
    QString m_className;
    QString m_message;
};

// The first line a failure adds to the export log: its class name, " : " and its message.
QString failureLine(const std::exception& e);
QString failureClassName(const std::exception& e);
QString failureMessage(const std::exception& e);
