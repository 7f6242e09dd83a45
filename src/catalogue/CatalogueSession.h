#pragma once

#include "catalogue/CatalogueCursor.h"
#include "catalogue/IdWindowReader.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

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

    // What the program knows of its catalogue, written by the catalogue module: the connection
    // test's outcome, the connection string of the settings, and the export language and country
    // (with the language's code page and font character set) of every catalogue query.
    bool connected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }
    QString settingsConnectionString() const { return m_settingsConnectionString; }
    void setSettingsConnectionString(const QString& text) { m_settingsConnectionString = text; }
    int exportLanguageId() const { return m_exportLanguageId; }
    void setExportLanguageId(int id) { m_exportLanguageId = id; }
    int exportCountryId() const { return m_exportCountryId; }
    void setExportCountryId(int id) { m_exportCountryId = id; }
    QByteArray exportCodePage() const { return m_exportCodePage; }
    void setExportCodePage(const QByteArray& codePage) { m_exportCodePage = codePage; }
    int exportFontCharset() const { return m_exportFontCharset; }
    // Readers of the big tables' id windows (SET_QVR / CATALOGUE_READERS): 0 or no number takes the
    // default from the core count; 1 reads the windows one after the other.
    int readersSetting() const { return m_readersSetting; }
    void setReadersSetting(int readers) { m_readersSetting = readers; }
    // The readers a run uses: one when the driver manager serialises the driver's connections
    // (Threading=3), said once per connection string in the program's log.
    int readers() const;
    // Page cache of each catalogue connection in KiB (CATALOGUE_READER_CACHE_KIB): 0 or no number
    // takes the default. Applies to SQLite catalogues only.
    int readerCacheSetting() const { return m_readerCacheSetting; }
    void setReaderCacheSetting(int kib) { m_readerCacheSetting = kib; }
    int readerCacheKiB() const;
    // Measured on the generated catalogue of a million articles (parts with four readers, parts-for-
    // cars): 16 MiB and 64 MiB gained nothing beyond the noise over SQLite's own 2 MiB, and 16 MiB
    // took 74 MiB more at the peak; so the default stays at 2 MiB, a setting for larger machines.
    static constexpr int DefaultReaderCacheKiB = 2048;
    void setExportFontCharset(int charset) { m_exportFontCharset = charset; }
    // Throws CatalogueError when the catalogue cannot be reached.
    CatalogueConnection& connection();
    virtual std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route);
    // The id windows of a walk, read ahead by `readers` readers on connections of their own; each
    // open() of the cursor moves to the next window.
    virtual std::unique_ptr<CatalogueCursor> windowCursor(const IdWindowWalk& walk,
                                                          const IdWindowReader::QueryText& text, int readers);
    // A list of query texts read ahead the same way; each open() runs the next text of the list.
    virtual std::unique_ptr<CatalogueCursor> listCursor(std::vector<QString> texts, int readers);
    // The items of a series read ahead by the readers, at most `backlog` items ahead, each text
    // run as given.
    virtual std::unique_ptr<CatalogueCursor> seriesCursor(std::vector<QString> texts, int readers, int backlog);
    // A streaming cursor on a connection of its own (with the page cache of the readers), made
    // here and then used by one other thread at a time; null when the catalogue cannot give one,
    // and the work then runs on cursor().
    virtual std::unique_ptr<CatalogueCursor> readerCursor();
    // count reader cursors opened side by side (each connection takes a while to set up): all of
    // them, or none when one does not open.
    std::vector<std::unique_ptr<CatalogueCursor>> readerCursors(int count);

private:
    CatalogueDataSet& m_dataSet;
    std::unique_ptr<CatalogueConnection> m_connection;
    QString m_connectedWith;
    bool m_connected = false;
    QString m_settingsConnectionString;
    int m_exportLanguageId = 0;
    int m_exportCountryId = 0;
    QByteArray m_exportCodePage;
    int m_exportFontCharset = 0;
    int m_readersSetting = 0;
    int m_readerCacheSetting = 0;
    mutable QString m_threadingCheckedFor;
    mutable bool m_serialised = false;
};
