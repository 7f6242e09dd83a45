#pragma once

#include "TestCatalogue.h"
#include "ValuesRow.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "export/engine/ExportContext.h"

#include <QStringList>

#include <functional>
#include <vector>

// A catalogue in a function: each query text gives its rows (or throws CatalogueError). Installed
// in a context, it hands the table driver cursors over those rows and records every text sent.
class FakeCatalogue {
public:
    using Rows = std::vector<ValuesRow>;
    std::function<Rows(const QString& sql)> answer = [](const QString&) { return Rows{}; };
    bool countsKnown = true; // false: cursors stream, as the streaming reader does
    QStringList queries;
    int openResults = 0; // results opened and not closed yet

    void install(ExportContext& ctx) {
        TestCatalogue::in(ctx).cursors = [this](CatalogueRoute) { return std::make_unique<Cursor>(*this); };
    }

    // The same rows for every query.
    void serve(Rows rows) {
        answer = [rows](const QString&) { return rows; };
    }

private:
    class Cursor : public CatalogueCursor {
    public:
        explicit Cursor(FakeCatalogue& c) : m_c(c) {}
        ~Cursor() override { close(); }
        void open(const QString& sql) override {
            close();
            m_c.queries << sql;
            m_rows = m_c.answer(sql);
            m_at = 0;
            m_open = true;
            ++m_c.openResults;
        }
        bool atEnd() const override { return !m_open || m_at >= m_rows.size(); }
        void next() override { ++m_at; }
        const CatalogueRow& row() const override { return m_rows.at(m_at); }
        void close() override {
            if (m_open)
                --m_c.openResults;
            m_open = false;
        }
        int count() const override { return m_c.countsKnown ? int(m_rows.size()) : -1; }

    private:
        FakeCatalogue& m_c;
        Rows m_rows;
        size_t m_at = 0;
        bool m_open = false;
    };
};
