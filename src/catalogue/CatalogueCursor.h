#pragma once

#include "catalogue/IdWindowWalk.h"

#include <QString>

#include <any>
#include <functional>
#include <memory>

class CatalogueConnection;
class CatalogueDataSet;
class CatalogueQuery;
class CatalogueRow;
class ReaderStep;
class WindowRows;

// Route 1 is the data module's data set (the whole result, its count known); route 2 streams.
enum class CatalogueRoute { DataSet, Query };

// What a row source walks: open a query text, then the rows one by one as CatalogueRow views.
// Today's query layer and the data set serve it; a streaming reader can take their place without
// any exporter noticing. Failures throw CatalogueError.
class CatalogueCursor {
public:
    virtual ~CatalogueCursor() = default;

    // Closes a result still open and runs the text; afterwards the cursor stands on the first row.
    virtual void open(const QString& sql) = 0;
    virtual bool atEnd() const = 0;
    virtual void next() = 0;
    // The current row, valid until next() or close().
    virtual const CatalogueRow& row() const = 0;
    virtual void close() = 0;
    // Rows of the whole result, -1 while that is not known (a result that streams in).
    virtual int count() const { return -1; }

    // Look-ups of an id window, run where the window's rows are read, on a cursor of that
    // reader's own connection.
    using WindowLookups = std::function<std::any(const IdWindowWalk::Window&, CatalogueCursor&)>;
    // The same with the window's rows at hand: work on them done by the reader that read them.
    using WindowWork = std::function<std::any(const IdWindowWalk::Window&, const WindowRows&, CatalogueCursor&)>;
    // The work of a step on the reader that took it: its rows (ReaderStep::rows(), or read another
    // way) and its look-ups on the reader's own connection.
    using StepWork = std::function<std::any(ReaderStep&)>;
    // A cursor whose steps are read by readers on other threads runs f for every step it takes and
    // hands the result over with the rows (windowLookups()); set before the first open(). False
    // where the cursor cannot: the caller does the work itself. A cursor wrapping another passes
    // the call on (WrappedCursor). Work that may be left undone gives nothing for a step the
    // caller already waits for (ReaderStep::callerWaits()): the caller gets an empty std::any and
    // does that step's work itself, so that it takes its share; such work may be set late.
    virtual bool readStepWork(StepWork f, bool mayBeLeft = false) {
        (void)f;
        (void)mayBeLeft;
        return false;
    }
    // The same for windows with rows only, the rows read from the window's text.
    bool readWindowWork(WindowWork f, bool mayBeLeft = false) {
        return readStepWork(onWindowRows(std::move(f), mayBeLeft), mayBeLeft);
    }
    static StepWork onWindowRows(WindowWork f, bool mayBeLeft);
    bool readWindowLookups(WindowLookups f) {
        return readWindowWork([f = std::move(f)](const IdWindowWalk::Window& w, const WindowRows&, CatalogueCursor& c) {
            return f(w, c);
        });
    }
    // The look-ups of the window the last open() moved to; throws what they threw.
    virtual std::any windowLookups() { return {}; }
    // A cursor whose readers read ahead starts them now, before the first open(); its work may
    // then be set only where it may be left undone.
    virtual void startReading() {}
};

// A cursor that passes every call to the one it wraps; a wrapper overrides what it watches
// (mostly open()), so no call is lost on the way, the readers' look-ups included.
class WrappedCursor : public CatalogueCursor {
public:
    explicit WrappedCursor(std::unique_ptr<CatalogueCursor> inner) : m_inner(std::move(inner)) {}
    void open(const QString& sql) override { m_inner->open(sql); }
    bool atEnd() const override { return m_inner->atEnd(); }
    void next() override { m_inner->next(); }
    const CatalogueRow& row() const override { return m_inner->row(); }
    void close() override { m_inner->close(); }
    int count() const override { return m_inner->count(); }
    bool readStepWork(StepWork f, bool mayBeLeft = false) override {
        return m_inner->readStepWork(std::move(f), mayBeLeft);
    }
    std::any windowLookups() override { return m_inner->windowLookups(); }
    void startReading() override { m_inner->startReading(); }

private:
    std::unique_ptr<CatalogueCursor> m_inner;
};

// A streaming cursor on a query object (route 2); or on a query of its own on that connection, or
// on a connection of its own.
std::unique_ptr<CatalogueCursor> queryCursor(CatalogueQuery& query);
std::unique_ptr<CatalogueCursor> queryCursor(CatalogueConnection& connection);
std::unique_ptr<CatalogueCursor> queryCursor(const QString& connectionString);
// A cursor on the data module's data set (route 1): the result is held whole, so count() is known.
std::unique_ptr<CatalogueCursor> dataSetCursor(CatalogueDataSet& dataSet);
std::unique_ptr<CatalogueCursor> dataSetCursor(const QString& connectionString);
