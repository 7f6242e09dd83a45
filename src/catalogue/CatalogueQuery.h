#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class CatalogueConnection;
class CatalogueReader;
class CatalogueRow;

// A result set of the catalogue, read forward as it streams in (the exporters' recordset), through
// the streaming reader. Right after open() the query stands on its first row, or at the end when
// the result is empty. A query either shares a connection (several result sets of one exporter)
// or opens one of its own. Where the driver streams one result per connection, a query opened
// while another one's result is still being read runs on a side connection of the same
// catalogue, so neither is loaded whole. Every failure throws CatalogueError carrying the
// driver's diagnostic records.
class CatalogueQuery {
public:
    explicit CatalogueQuery(CatalogueConnection& connection);
    explicit CatalogueQuery(const QString& connectionString);
    ~CatalogueQuery();
    CatalogueQuery(const CatalogueQuery&) = delete;
    CatalogueQuery& operator=(const CatalogueQuery&) = delete;

    CatalogueConnection& connection() { return *m_connection; }

    // Closes an open result and runs the text.
    void open(const QString& sql);
    // The same with parameters: '?' in the text, one value per mark (ids as qint64).
    void prepare(const QString& sql);
    void bind(int position, const QVariant& value);
    void execute();
    void close();
    bool isOpen() const { return m_open; }

    // No row came back (neither at its beginning nor at its end means rows).
    bool isEmpty() const { return m_open && m_emptyResult; }
    bool eof() const { return !m_open || m_eof; }
    void next();

    int fieldCount() const;
    QString fieldName(int index) const;
    // Index of the first field of that name (case-insensitive), -1 when there is none.
    int indexOf(const QString& name) const;

    // Fields of the current row. Texts give "" for NULL.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    QString text(int index) const;
    QString text(const QString& name) const;
    bool isNull(int index) const;
    QByteArray bytes(int index) const;

    // The rows from the current one to the end, each as its field texts: what the Windows program
    // fetched as one delimited text, without the delimiters that catalogue texts could hold.
    QList<QStringList> readAll();

    // The current row as exporters' row builders read it (valid until next()).
    const CatalogueRow& row() const;

    // The reader of the open result (benchmarks and tests look at its row arrays).
    const CatalogueReader* reader() const { return m_reader.get(); }

private:
    CatalogueReader& readerOnFreeConnection();
    void afterExec();
    int checkedIndex(int index) const;
    int checkedIndex(const QString& name) const;

    std::unique_ptr<CatalogueConnection> m_own;
    CatalogueConnection* m_connection = nullptr;
    std::unique_ptr<CatalogueReader> m_reader;
    QString m_sql;
    QList<QVariant> m_params;
    QStringList m_names;
    bool m_prepared = false;
    bool m_open = false;
    bool m_eof = true;
    bool m_emptyResult = true;
};
