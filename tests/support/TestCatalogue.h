#pragma once

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"
#include "export/engine/ExportContext.h"

#include <functional>
#include <memory>

struct TestCatalogueData {
    CatalogueDataSet ownDataSet;
};

// A catalogue session of a test's own: on a catalogue given by its connection string, or on
// cursors the test scripts (then the id windows are read one after the other on them, as a
// catalogue without connections of its own allows).
class TestCatalogue : private TestCatalogueData, public CatalogueSession {
public:
    using Cursors = std::function<std::unique_ptr<CatalogueCursor>(CatalogueRoute)>;

    explicit TestCatalogue(const QString& connectionString = QString())
        : CatalogueSession(TestCatalogueData::ownDataSet) {
        use(connectionString);
    }

    // The session a test context reads through.
    static TestCatalogue& in(ExportContext& ctx) { return dynamic_cast<TestCatalogue&>(ctx.catalogue); }

    void use(const QString& connectionString) {
        TestCatalogueData::ownDataSet.close();
        TestCatalogueData::ownDataSet.setConnectionString(connectionString);
    }

    Cursors cursors;

    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route) override {
        return cursors ? cursors(route) : CatalogueSession::cursor(route);
    }
    std::unique_ptr<CatalogueCursor> windowCursor(const IdWindowWalk& walk, const IdWindowReader::QueryText& text,
                                                  int readers) override {
        return cursors ? cursors(CatalogueRoute::Query) : CatalogueSession::windowCursor(walk, text, readers);
    }
    std::unique_ptr<CatalogueCursor> listCursor(std::vector<QString> texts, int readers) override {
        return cursors ? cursors(CatalogueRoute::Query) : CatalogueSession::listCursor(std::move(texts), readers);
    }
    std::unique_ptr<CatalogueCursor> seriesCursor(std::vector<QString> texts, int readers, int backlog) override {
        return cursors ? cursors(CatalogueRoute::Query)
                       : CatalogueSession::seriesCursor(std::move(texts), readers, backlog);
    }
    // Scripted cursors answer in the order the queries come, so work meant for other threads
    // runs on them one query after the other.
    std::unique_ptr<CatalogueCursor> readerCursor() override {
        return cursors ? nullptr : CatalogueSession::readerCursor();
    }
};
