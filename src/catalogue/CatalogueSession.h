#pragma once

#include "catalogue/CatalogueCursor.h"
#include "catalogue/IdWindowReader.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CatalogueConnection;
class CatalogueDataSet;

// The program's one catalogue session, owned by the data module: its data set (route 1), whose
// connection string already carries the stored password, and one connection on that string for
// the streaming queries of route 2, opened on first use and opened again when the string changed.
// Every exporter reads the catalogue through it; tests hand in a catalogue of their own by
// overriding the cursors.
class CatalogueSession {
public:
    explicit CatalogueSession(CatalogueDataSet& dataSet);
    virtual ~CatalogueSession();
    CatalogueSession(const CatalogueSession&) = delete;
    CatalogueSession& operator=(const CatalogueSession&) = delete;

    CatalogueDataSet& dataSet() { return m_dataSet; }

    // What the program knows of its catalogue: the connection test's outcome and the export
    // language and country (with the language's code page) of every catalogue query.
    bool connected() const;
    int exportLanguageId() const;
    int exportCountryId() const;
    QByteArray exportCodePage() const;
    // Throws CatalogueError when the catalogue cannot be reached.
    CatalogueConnection& connection();
    virtual std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route);
    // The id windows of a walk, read ahead by `readers` readers on connections of their own; each
    // open() of the cursor moves to the next window.
    virtual std::unique_ptr<CatalogueCursor> windowCursor(const IdWindowWalk& walk,
                                                          const IdWindowReader::QueryText& text, int readers);

private:
    CatalogueDataSet& m_dataSet;
    std::unique_ptr<CatalogueConnection> m_connection;
    QString m_connectedWith;
};
