#pragma once

#include "catalogue/CatalogueField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class CatalogueConnection;

// The catalogue data set of the data module (RIZNE and its siblings): a connection string, a
// command text, and a result held whole once open, so its record count and record number are
// known, as the data set of the Windows program kept them. Only one result at a time: setting a
// new text needs the set closed first, as its users always did. Failures throw CatalogueError.
class CatalogueDataSet {
public:
    CatalogueDataSet();
    ~CatalogueDataSet();
    CatalogueDataSet(const CatalogueDataSet&) = delete;
    CatalogueDataSet& operator=(const CatalogueDataSet&) = delete;

    // Takes effect at the next open; an open set is closed first.
    void setConnectionString(const QString& connectionString);
    QString connectionString() const { return m_connectionString; }

    void setCommandText(const QString& sql);
    QString commandText() const { return m_commandText; }

    void open();
    void close();
    // The set's connection, opened on its connection string when it has none yet; the streaming
    // walks of its command texts run on it.
    CatalogueConnection& connection();
    bool active() const { return m_active; }

    void first();
    void next();
    bool eof() const { return !m_active || m_current >= m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    int recordCount() const { return m_active ? int(m_rows.size()) : 0; }
    // 1 for the first record; at the end it stays on the last one; 0 when there is none.
    int recNo() const;

    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int index) const { return m_names.value(index); }
    // Throws when the set is closed, at its end, or has no field of that name.
    CatalogueField fieldByName(const QString& name) const;
    CatalogueField field(int index) const;

private:
    const QList<QVariant>& currentRow() const;

    QString m_connectionString;
    QString m_commandText;
    std::unique_ptr<CatalogueConnection> m_connection;
    QStringList m_names;
    QList<QList<QVariant>> m_rows;
    qsizetype m_current = 0;
    bool m_active = false;
};
