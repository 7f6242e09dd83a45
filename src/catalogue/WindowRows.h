#pragma once

#include "catalogue/CatalogueRow.h"

#include <QByteArray>
#include <QByteArrayList>

#include <memory>
#include <string>
#include <vector>

// The rows of one id window, copied out of a reader so that another thread can hand them on
// later: field names once, every field's UTF-8 bytes in one arena, NULLs and integers kept.
// A window moved from is left empty.
class WindowRows {
public:
    WindowRows() = default;
    ~WindowRows();
    WindowRows(WindowRows&& other) noexcept;
    WindowRows& operator=(WindowRows&& other) noexcept;
    WindowRows(const WindowRows&) = delete;
    WindowRows& operator=(const WindowRows&) = delete;

    // Appends the reader's current row (its field names are taken from the first row).
    void append(const CatalogueRow& row);
    int size() const { return int(m_rows); }
    // The memory the rows hold, about.
    qint64 byteSize() const { return qint64(m_bytes.size()) + qint64(m_fields.size() * sizeof(Field)); }
    // Room for that many rows of that many fields, for a caller that knows them.
    void reserve(int rows, int fields);

    struct Field {
        qsizetype offset = 0;
        qsizetype size = -1; // -1: NULL
    };

    // A view of row index (valid while the WindowRows lives and the index is not moved).
    class Row : public CatalogueRow {
    public:
        explicit Row(const WindowRows& rows) : m_rows(rows) {}
        void moveTo(int index) { m_index = index; }
        int fieldCount() const override;
        QByteArray fieldName(int index) const override;
        bool isNull(int index) const override;
        QByteArrayView utf8(int index) const override;

    private:
        const Field& field(int index) const;
        const WindowRows& m_rows;
        int m_index = 0;
    };

private:
    QByteArrayList m_names;
    std::string m_bytes;
    std::vector<Field> m_fields; // row-major
    qsizetype m_rows = 0;
};
