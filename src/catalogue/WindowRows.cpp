#include "catalogue/WindowRows.h"

#include "catalogue/CatalogueError.h"

#include <charconv>

void WindowRows::append(const CatalogueRow& row) {
    const int n = row.fieldCount();
    if (m_names.isEmpty() && n > 0) {
        for (int i = 0; i < n; ++i)
            m_names << row.fieldName(i);
    }
    for (int i = 0; i < n; ++i) {
        Field f;
        qint64 number = 0;
        if (row.heldInteger(i, number)) {
            // The text QByteArray::number gives, written straight into the arena.
            char digits[24];
            const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
            f.offset = m_bytes.size();
            f.size = end.ptr - digits;
            m_bytes.append(digits, f.size);
        } else if (!row.isNull(i)) {
            const QByteArrayView v = row.utf8(i);
            f.offset = m_bytes.size();
            f.size = v.size();
            m_bytes.append(v);
        }
        m_fields.push_back(f);
    }
    ++m_rows;
}

int WindowRows::Row::fieldCount() const {
    return int(m_rows.m_names.size());
}

QByteArray WindowRows::Row::fieldName(int index) const {
    return m_rows.m_names.value(index);
}

const WindowRows::Field& WindowRows::Row::field(int index) const {
    const int n = fieldCount();
    if (index < 0 || index >= n || m_index < 0 || m_index >= m_rows.size())
        throw CatalogueError(QStringLiteral("No field %1 in the result").arg(index));
    return m_rows.m_fields[size_t(m_index) * size_t(n) + size_t(index)];
}

bool WindowRows::Row::isNull(int index) const {
    return field(index).size < 0;
}

QByteArrayView WindowRows::Row::utf8(int index) const {
    const Field& f = field(index);
    if (f.size < 0)
        return QByteArrayView("");
    return QByteArrayView(m_rows.m_bytes.constData() + f.offset, f.size);
}
