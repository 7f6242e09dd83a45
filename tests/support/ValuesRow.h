#pragma once

#include "catalogue/CatalogueRow.h"

#include <QByteArrayList>

#include <optional>
#include <utility>
#include <vector>

// A catalogue row built in a test: field names and UTF-8 values, std::nullopt for NULL.
class ValuesRow : public CatalogueRow {
public:
    ValuesRow() = default;
    ValuesRow(std::initializer_list<std::pair<QByteArray, std::optional<QByteArray>>> fields) {
        for (const auto& f : fields)
            set(f.first, f.second);
    }
    void set(const QByteArray& name, std::optional<QByteArray> value) {
        const int i = indexOf(name);
        if (i >= 0) {
            m_values[size_t(i)] = std::move(value);
            return;
        }
        m_names << name;
        m_values.push_back(std::move(value));
    }

    int fieldCount() const override { return int(m_names.size()); }
    QByteArray fieldName(int index) const override { return m_names.value(index); }
    bool isNull(int index) const override { return !m_values.at(size_t(index)).has_value(); }
    QByteArrayView utf8(int index) const override {
        const auto& v = m_values.at(size_t(index));
        return v ? QByteArrayView(*v) : QByteArrayView("");
    }

private:
    QByteArrayList m_names;
    std::vector<std::optional<QByteArray>> m_values;
};
