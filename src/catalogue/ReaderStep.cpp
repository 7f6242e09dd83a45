/*
 * Reads a window's rows on first demand and keeps the outcome, rows or exception, so later calls
 * repeat it without reading again.
 */
#include "catalogue/ReaderStep.h"

#include "catalogue/WindowRows.h"

#include <utility>

ReaderStep::ReaderStep(const IdWindowWalk::Window& window, const QString& text, ReadRows read,
                       std::function<bool()> callerWaits, MakeCursor cursor, int reader)
    : m_window(window), m_text(text), m_read(std::move(read)), m_callerWaits(std::move(callerWaits)),
      m_cursor(std::move(cursor)), m_reader(reader) {}

ReaderStep::~ReaderStep() = default;

const WindowRows& ReaderStep::rows() {
    if (m_readError)
        std::rethrow_exception(m_readError);
    if (!m_rows) {
        auto rows = std::make_unique<WindowRows>();
        try {
            m_read(*rows);
        } catch (...) {
            m_readError = std::current_exception();
            throw;
        }
        m_rows = std::move(rows);
    }
    return *m_rows;
}

void ReaderStep::setRows(WindowRows&& rows) {
    m_rows = std::make_unique<WindowRows>(std::move(rows));
    // Drops an earlier failure, which rows() would otherwise still rethrow.
    m_readError = nullptr;
}

// Null when no rows are held. Once they are taken, a later rows() reads again.
std::unique_ptr<WindowRows> ReaderStep::takeRows() {
    return std::move(m_rows);
}
