/*
 * Holds one catalogue session and the four cursors made from it, and hands them out to the
 * window's queries. Opening first closes whatever was open, then builds the session through the
 * factory and the cursors through the session; closing goes the opposite way. Calls that need the
 * session throw std::logic_error without one, while the reader calls answer with null, an empty
 * list or 1.
 */
#include "ebay/EbayCatalogue.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueSession.h"

#include <stdexcept>

namespace {

// Kept in a base class listed before CatalogueSession, so the data set is constructed before the
// session receives a reference to it and destroyed after the session.
struct OwnSessionData {
    CatalogueDataSet dataSet;
};

// A data set only to carry the connection string: the window's queries all stream.
class OwnSession : private OwnSessionData, public CatalogueSession {
public:
    OwnSession(const QString& connectionString, const EbayCatalogue::ReaderSettings& settings)
        : CatalogueSession(OwnSessionData::dataSet) {
        OwnSessionData::dataSet.setConnectionString(connectionString);
        setReadersSetting(settings.readers);
        setReaderCacheSetting(settings.cacheKiB);
    }
};

} // namespace

EbayCatalogue::SessionFactory EbayCatalogue::ownSession(std::function<ReaderSettings()> settings) {
    // The settings are asked for each time a session is made, so a changed setting takes effect at
    // the next opening.
    return [settings](const QString& connectionString) -> std::unique_ptr<CatalogueSession> {
        return std::make_unique<OwnSession>(connectionString, settings ? settings() : ReaderSettings{});
    };
}

EbayCatalogue::EbayCatalogue(SessionFactory factory) : m_factory(std::move(factory)) {}

EbayCatalogue::~EbayCatalogue() {
    close();
}

void EbayCatalogue::open(const QString& connectionString) {
    close();
    try {
        m_session = m_factory(connectionString);
        for (auto& r : m_recordsets)
            r = m_session->cursor(CatalogueRoute::Query);
    } catch (...) {
        // A failure at the third cursor, for example, leaves two cursors and a session behind;
        // they are released before the error goes on to the caller.
        close();
        throw;
    }
}

void EbayCatalogue::close() {
    for (int i = 3; i >= 0; --i) {
        try {
            if (m_recordsets[size_t(i)])
                m_recordsets[size_t(i)]->close();
        } catch (...) {
        }
        m_recordsets[size_t(i)].reset();
    }
    m_session.reset();
}

CatalogueCursor& EbayCatalogue::recordset(int number) const {
    if (number < 1 || number > 4 || !m_recordsets[size_t(number - 1)])
        throw std::logic_error("the eBay window holds no catalogue connection");
    return *m_recordsets[size_t(number - 1)];
}

std::unique_ptr<CatalogueCursor> EbayCatalogue::newRecordset() {
    if (!m_session)
        throw std::logic_error("the eBay window holds no catalogue connection");
    return m_session->cursor(CatalogueRoute::Query);
}

std::unique_ptr<CatalogueCursor> EbayCatalogue::readerCursor() {
    return m_session ? m_session->readerCursor() : nullptr;
}

std::vector<std::unique_ptr<CatalogueCursor>> EbayCatalogue::readerCursors(int count) {
    return m_session ? m_session->readerCursors(count) : std::vector<std::unique_ptr<CatalogueCursor>>{};
}

int EbayCatalogue::readers() const {
    return m_session ? m_session->readers() : 1;
}

std::unique_ptr<CatalogueQuery> EbayCatalogue::boundQuery(const QString& sql, const QVariantList& values) {
    if (!m_session)
        throw std::logic_error("the eBay window holds no catalogue connection");
    auto q = std::make_unique<CatalogueQuery>(m_session->connection());
    q->prepare(sql);
    // Positions count from 0, so values must stand in the order of the '?' marks.
    for (int i = 0; i < values.size(); ++i)
        q->bind(i, values.at(i));
    q->execute();
    return q;
}

CatalogueConnection& EbayCatalogue::connection() {
    if (!m_session)
        throw std::logic_error("the eBay window holds no catalogue connection");
    return m_session->connection();
}
