#include "catalogue/CatalogueSession.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueDataSet.h"

CatalogueSession::CatalogueSession(CatalogueDataSet& dataSet) : m_dataSet(dataSet) {}

CatalogueSession::~CatalogueSession() = default;

CatalogueConnection& CatalogueSession::connection() {
    const QString wanted = m_dataSet.connectionString();
    if (!m_connection || m_connectedWith != wanted) {
        m_connection.reset();
        m_connection = std::make_unique<CatalogueConnection>(wanted);
        m_connectedWith = wanted;
    }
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
