#pragma once

#include "catalogue/IdWindowWalk.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class CatalogueCursor;
class WindowRows;

// A step as the reader that took it has it: its rows, read from its text when first asked unless
// the step's work read them another way, and a cursor of the reader's own connection for the
// work's look-ups.
class ReaderStep {
public:
    using ReadRows = std::function<void(WindowRows&)>;
    using MakeCursor = std::function<CatalogueCursor&()>;
    ReaderStep(const IdWindowWalk::Window& window, const QString& text, ReadRows read, std::function<bool()> callerWaits,
               MakeCursor cursor, int reader = 0);
    ~ReaderStep();
    ReaderStep(const ReaderStep&) = delete;
    ReaderStep& operator=(const ReaderStep&) = delete;

    const IdWindowWalk::Window& window() const { return m_window; }
    const QString& text() const { return m_text; }
    // The step's rows as its text gives them; a failure to read them is the step's own failure.
    const WindowRows& rows();
    // Rows the work read another way (on cursor()), standing for those of the text.
    void setRows(WindowRows&& rows);
    CatalogueCursor& cursor() { return m_cursor(); }
    // The caller already waits for this step: work it may as well do itself is better left to it
    // (the work then gives nothing), so that neither waits for the other.
    bool callerWaits() const { return m_callerWaits(); }
    // Which reader took the step, from 0: for what each reader keeps of its own across its steps.
    int reader() const { return m_reader; }

    // The reader's side.
    bool hasRows() const { return m_rows != nullptr; }
    std::unique_ptr<WindowRows> takeRows();
    std::exception_ptr readError() const { return m_readError; }

private:
    IdWindowWalk::Window m_window;
    const QString& m_text;
    ReadRows m_read;
    std::function<bool()> m_callerWaits;
    MakeCursor m_cursor;
    int m_reader = 0;
    std::unique_ptr<WindowRows> m_rows;
    std::exception_ptr m_readError;
};
