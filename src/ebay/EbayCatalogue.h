#pragma once

#include "catalogue/CatalogueCursor.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CatalogueQuery;
class CatalogueConnection;
class CatalogueSession;

// The eBay window's own catalogue connection (EbayConnection) with its four result objects
// (EbayRecordset1 to 4), held from the window's opening to its closing. Every query of the window
// runs on one of them: 1 the general queries, 2 a query nested in a loop over 1, 3 the article
// record, 4 the vehicle record. A routine that walks one and needs another query inside the walk
// uses another.
class EbayCatalogue {
public:
    // Makes the session the window reads through, on the catalogue connection string.
    using SessionFactory = std::function<std::unique_ptr<CatalogueSession>(const QString& connectionString)>;
    // A session of its own on the string: one connection, opened with the first result object.
    // The program's reader settings, read when the window connects: how many connections may read
    // at once and their page cache (0: the defaults).
    struct ReaderSettings {
        int readers = 0;
        int cacheKiB = 0;
    };
    static SessionFactory ownSession(std::function<ReaderSettings()> settings = {});

    explicit EbayCatalogue(SessionFactory factory = ownSession());
    ~EbayCatalogue();
    EbayCatalogue(const EbayCatalogue&) = delete;
    EbayCatalogue& operator=(const EbayCatalogue&) = delete;

    // Closes what is open; the next opening makes its session with the factory.
    void setSessionFactory(SessionFactory factory) {
        close();
        m_factory = std::move(factory);
    }

    // Connects and creates the four result objects. Throws CatalogueError when the catalogue
    // cannot be reached; nothing stays open then.
    void open(const QString& connectionString);
    // Closes and releases the result objects (4 to 1), then the connection; never throws.
    void close();
    bool isOpen() const { return m_session != nullptr; }

    // EbayRecordset1 to EbayRecordset4; throws std::logic_error while the window holds none.
    CatalogueCursor& recordset(int number) const;
    // A result object of its own on the same connection (the per-brand article lists).
    std::unique_ptr<CatalogueCursor> newRecordset();
    // A cursor on a connection of its own, for look-ups read beside the window's queries on
    // another thread; null when no further connection can be opened.
    std::unique_ptr<CatalogueCursor> readerCursor();
    // count such cursors, opened side by side; none when one of them does not open.
    std::vector<std::unique_ptr<CatalogueCursor>> readerCursors(int count);
    // How many connections may read at once (the window's own included).
    int readers() const;
    // A query with '?' marks run with their values on the window's connection, standing on its
    // first row: a text of the operator's goes to the catalogue as a value, never into the SQL.
    // Held only while the window holds its connection.
    std::unique_ptr<CatalogueQuery> boundQuery(const QString& sql, const QVariantList& values);
    // The connection itself, for statements with bound parameters.
    CatalogueConnection& connection();

private:
    SessionFactory m_factory;
    std::unique_ptr<CatalogueSession> m_session;
    std::array<std::unique_ptr<CatalogueCursor>, 4> m_recordsets;
};
