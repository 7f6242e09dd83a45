/*
 * Keeps one lazily opened connection for a data set and hands out cursors on it or on further
 * reader connections. Every route but the data set's own cursor goes through connection(), which
 * reopens when the data set's connection string has changed. The reader cursors report failure as
 * null or an empty list, whereas the other routes let exceptions through.
 */
#include "catalogue/CatalogueSession.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/OdbcConnection.h"
#include "catalogue/OdbcDriverThreading.h"

#include <QtGlobal>

#include <thread>

CatalogueSession::CatalogueSession(CatalogueDataSet& dataSet) : m_dataSet(dataSet) {}

CatalogueSession::~CatalogueSession() = default;

CatalogueConnection& CatalogueSession::connection() {
    const QString wanted = m_dataSet.connectionString();
    if (!m_connection || m_connectedWith != wanted) {
        // The old connection closes before the new one opens; if opening throws, the pointer stays
        // null and the next call tries again.
        m_connection.reset();
        m_connection = std::make_unique<CatalogueConnection>(wanted);
        m_connectedWith = wanted;
    }
    // Applied on every call, so a changed cache setting also reaches a connection already open.
    m_connection->setPageCacheKiB(readerCacheKiB());
    return *m_connection;
}

std::unique_ptr<CatalogueCursor> CatalogueSession::cursor(CatalogueRoute route) {
    if (route == CatalogueRoute::DataSet)
        return dataSetCursor(m_dataSet);
    return queryCursor(connection());
}

std::unique_ptr<CatalogueCursor> CatalogueSession::windowCursor(const IdWindowWalk& walk,
                                                                const IdWindowReader::QueryText& text, int readers) {
    return idWindowCursor(connection(), walk, text, readers);
}

std::unique_ptr<CatalogueCursor> CatalogueSession::listCursor(std::vector<QString> texts, int readers) {
    return queryListCursor(connection(), std::move(texts), readers);
}

std::unique_ptr<CatalogueCursor> CatalogueSession::seriesCursor(std::vector<QString> texts, int readers, int backlog) {
    return ::seriesCursor(connection(), std::move(texts), readers, backlog);
}

std::unique_ptr<CatalogueCursor> CatalogueSession::readerCursor() {
    try {
        CatalogueConnection& c = connection();
        const bool sqlite = c.isSqlite();
        // The cursor takes ownership of its connection, and the flag is captured by value because
        // the rewrite outlives this call.
        return ::readerCursor(c.openReaderConnection(), [sqlite](const QString& sql) {
            return sqlite ? CatalogueDialect::toSqliteDialect(sql) : sql;
        });
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<std::unique_ptr<CatalogueCursor>> CatalogueSession::readerCursors(int count) {
    if (count <= 0)
        return {};
    try {
        // Made here, so that the threads below only read it.
        connection();
    } catch (const std::exception&) {
        return {};
    }
    std::vector<std::unique_ptr<CatalogueCursor>> cursors(static_cast<size_t>(count));
    // Each thread writes its own slot of a vector that is not resized meanwhile. Nothing may
    // escape the lambda: an exception leaving a thread ends the process.
    auto open = [this, &cursors](size_t i) {
        try {
            cursors[i] = readerCursor();
        } catch (...) {
            cursors[i].reset();
        }
    };
    std::vector<std::thread> threads;
    for (size_t i = 1; i < cursors.size(); ++i)
        threads.emplace_back(open, i);
    // The calling thread opens slot 0 itself, so a count of 4 starts three threads.
    open(0);
    for (std::thread& t : threads)
        t.join();
    // All or nothing: one failed slot discards the cursors that did open.
    for (const std::unique_ptr<CatalogueCursor>& c : cursors)
        if (!c)
            return {};
    return cursors;
}

int CatalogueSession::readers() const {
    // A setting of 12 is cut to 8; zero or less takes the default.
    const int wanted = m_readersSetting > 0 ? qMin(m_readersSetting, 8) : IdWindowReader::defaultReaders();
    if (wanted <= 1)
        return wanted;
    const QString cs = m_dataSet.connectionString();
    // The driver is looked up again only when the connection string differs from the last one
    // checked.
    if (cs != m_threadingCheckedFor) {
        m_threadingCheckedFor = cs;
        m_serialised = odbcDriverThreading(cs) >= SerialisingOdbcThreading;
        if (m_serialised)
            qInfo("catalogue: the ODBC driver's entry says Threading=3, which runs every connection one call at a "
                  "time; the catalogue is read by one reader");
    }
    return m_serialised ? 1 : wanted;
}

int CatalogueSession::readerCacheKiB() const {
    // Above 256 MiB a few readers would take the machine's memory.
    return m_readerCacheSetting > 0 ? qBound(256, m_readerCacheSetting, 256 * 1024) : DefaultReaderCacheKiB;
}
