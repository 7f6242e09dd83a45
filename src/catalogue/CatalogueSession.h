#pragma once

#include "catalogue/CatalogueCursor.h"

#include <QString>

#include <memory>

class CatalogueConnection;
class CatalogueDataSet;

// The program's one catalogue session, owned by the data module: its data set (route 1), whose
// connection string already carries the stored password, and one connection on that string for
// the streaming queries of route 2, opened on first use and opened again when the string changed.
class CatalogueSession {
public:
    explicit CatalogueSession(CatalogueDataSet& dataSet);
    ~CatalogueSession();
    CatalogueSession(const CatalogueSession&) = delete;
    CatalogueSession& operator=(const CatalogueSession&) = delete;

    CatalogueDataSet& dataSet() { return m_dataSet; }
    // Throws CatalogueError when the catalogue cannot be reached.
    CatalogueConnection& connection();
    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route);

private:
    CatalogueDataSet& m_dataSet;
    std::unique_ptr<CatalogueConnection> m_connection;
    QString m_connectedWith;
};
