#include "export/engine/TableExport.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/IdWindowReader.h"
#include "export/CellLook.h"
#include "export/engine/ExportContext.h"
#include "export/engine/IdFilter.h"
#include "export/engine/Progress.h"
#include "export/engine/RunControl.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const IdFilter* idFilter(ExportContext& ctx, IdKind kind) {
    switch (kind) {
    case IdKind::Typ:
        return &ctx.ids.typ;
    case IdKind::Art:
        return &ctx.ids.art;
    case IdKind::None:
        break;
    }
    return nullptr;
}

enum class Walk { Done, Stopped, Ended };

} // namespace

// One table run: the common steps around the exporter's declarations.
class TableRun {
public:
    TableRun(const TableJob& job, ExportContext& ctx) : m_job(job), m_ctx(ctx), m_file(ctx, job.table) {
        m_file.setFailedRowsCount(job.countsFailedRows);
    }

    bool run() {
        try {
            m_file.logStart();
            if (!m_file.takeRowsPerPart(m_job.rowsPerPart) || !m_file.takeExportFolder())
                return false;
            const Walk walk = m_job.shape == int(RowSource<int>::Shape::OneQuery) ? oneQuery() : steps();
            if (walk == Walk::Ended || !finish())
                return false;
        } catch (const std::exception& e) {
            m_cursor.reset();
            m_file.logUnknownError(e);
        }
        return true;
    }

private:
    bool openCompanion() {
        if (!m_job.companion)
            return true;
        ExportTableFile::Table t = *m_job.companion;
        t.showsStem = false;
        m_companion.emplace(m_ctx, t);
        return m_companion->open(m_file.rowsPerPart(), m_file.folder());
    }

    bool openQuery(const QString& sql) {
        try {
            m_cursor->open(sql);
            return true;
        } catch (const std::exception& e) {
            m_cursor->close();
            if (m_job.onQueryFailure)
                m_job.onQueryFailure(m_ctx, e, sql);
            else
                m_file.logQueryFailure(e);
            return false;
        }
    }

    Walk oneQuery() {
        m_cursor = m_ctx.catalogue.cursor(m_job.route);
        // The data set's tables open their query before the temporary file.
        const bool queryFirst = m_job.route == CatalogueRoute::DataSet;
        if (queryFirst && !openQuery(m_job.query()))
            return Walk::Ended;
        if (!m_file.open() || !openCompanion())
            return Walk::Ended;
        if (!queryFirst && !openQuery(m_job.query()))
            return Walk::Ended;
        const int count = m_cursor->count();
        m_ctx.progress.setLabel(Progress::Label9, QString::number(qMax(0, count)));
        m_ctx.progress.setGaugeMaximum(qMax(0, count));
        m_ctx.progress.setGaugePosition(0);
        int seen = 0;
        return rows(&seen, true);
    }

    // Windows whose bounds do not hang on the rows of the one before are read ahead by several
    // readers, handed over in window order.
    std::unique_ptr<CatalogueCursor> windowReaders(qint64 min, qint64 max, qint64 width) {
        const IdWindowReader::QueryText text = [this](const IdWindowWalk::Window& w) {
            IdWindow window;
            window.index = w.index;
            window.lower = w.lower;
            window.upper = w.upper;
            return m_job.stepQuery(window);
        };
        return m_ctx.catalogue.windowCursor(IdWindowWalk(min, max, width), text, m_ctx.catalogueReaders);
    }

    // Id windows or the items of a list, one query each; parts are cut between them.
    Walk steps() {
        const bool windows = m_job.shape == int(RowSource<int>::Shape::IdWindows);
        qint64 min = 0, max = 0, width = qMax(1, m_job.width);
        int count = int(m_job.items.size());
        if (windows) {
            const IdFilter* range = idFilter(m_ctx, m_job.ids);
            min = range ? range->min : 0;
            max = range ? range->max : 0;
            count = int((max - min) / width + 1);
        }
        if (windows && m_ctx.catalogueReaders > 1 && m_job.widthAfterEmpty == 0 &&
            m_job.route == CatalogueRoute::Query) {
            m_cursor = windowReaders(min, max, width);
        } else {
            m_cursor = m_ctx.catalogue.cursor(m_job.route);
        }
        if (!m_file.open() || !openCompanion())
            return Walk::Ended;
        m_ctx.progress.setLabel(Progress::Label9, QString::number(count));
        qint64 lower = min;
        bool wide = false;
        for (int k = 0; k < count; ++k) {
            IdWindow w;
            w.index = k;
            if (windows) {
                w.lower = lower;
                w.upper = lower + (wide && m_job.widthAfterEmpty > 0 ? m_job.widthAfterEmpty : width);
            } else {
                w.id = m_job.items.at(k).id;
                w.text = m_job.items.at(k).text;
            }
            const bool partPerItem = !windows && m_job.itemPartCode;
            if (partPerItem)
                m_file.setPartInfix(m_job.itemPartCode(w.text));
            if (m_file.partTest() == ExportTableFile::Step::End)
                return Walk::Ended;
            if (m_companion && m_companion->partTest() == ExportTableFile::Step::End)
                return Walk::Ended;
            int seen = 0;
            if (windows || m_job.items.at(k).ticked) {
                if (!openQuery(m_job.stepQuery(w)))
                    return Walk::Ended;
            } else {
                m_cursor->close();
            }
            m_window = w;
            m_ctx.progress.setGaugeMaximum(qMax(0, m_cursor->count()));
            m_ctx.progress.setGaugePosition(0);
            m_ctx.progress.setLabel(Progress::Label11, QString::number(k));
            m_ctx.run.processEvents();
            const Walk walk = rows(&seen, false);
            if (walk != Walk::Done)
                return walk;
            if (m_ctx.run.stopRequested() || (windows && w.lower > max))
                break;
            if (partPerItem && m_file.rowsInPart() > 0 && m_file.newPart() == ExportTableFile::Step::End)
                return Walk::Ended;
            wide = seen == 0;
            lower = w.upper + 1;
        }
        return Walk::Done;
    }

    QString keyValue(const CatalogueRow& r) const {
        try {
            if (m_job.keyText)
                return m_job.keyText(r);
            auto text = [&r](int i) { return i >= 0 && i < r.fieldCount() ? r.text(i) : QString(); };
            const QString first = text(m_job.keyField.isEmpty() ? 0 : r.indexOf(m_job.keyField));
            if (m_job.keySecond.isEmpty())
                return first;
            return first + QStringLiteral("]/[") + text(r.indexOf(m_job.keySecond));
        } catch (...) {
            return QString(); // a key that cannot be read leaves the line without it
        }
    }

    bool filteredOut(const CatalogueRow& r) const {
        const IdFilter* f = idFilter(m_ctx, m_job.filter);
        if (!f || !f->loaded())
            return false;
        if (m_job.filterPasses)
            return !m_job.filterPasses(r, *f);
        const int i = m_job.filterField.isEmpty() ? 0 : r.indexOf(m_job.filterField);
        bool ok = false;
        const qint64 id = i >= 0 ? r.integer(i, &ok) : 0;
        return ok && f->refuses(id); // an id that is no integer lets the row through
    }

    Walk rows(int* seen, bool recordLabels) {
        using Step = ExportTableFile::Step;
        TableRow t(m_ctx, m_file, m_companion ? &*m_companion : nullptr);
        t.window = m_window;
        bool hooked = false;
        const int count = m_cursor->count();
        for (int i = 0; !m_cursor->atEnd(); m_cursor->next(), ++i) {
            *seen = i + 1;
            const CatalogueRow& r = m_cursor->row();
            if (filteredOut(r))
                continue;
            if (recordLabels) {
                const QString record = QString::number(i + 1);
                m_ctx.progress.setLabel(Progress::Label11, record);
                m_ctx.progress.setLabel(Progress::Label13, record);
                m_ctx.progress.setLabel(Progress::Label16, QStringLiteral("1"));
            } else {
                m_ctx.progress.setLabel(Progress::Label16, QString::number(count >= 0 ? count : i + 1));
                m_ctx.progress.setLabel(Progress::Label13, QString::number(i));
            }
            if (m_job.onWindow && !hooked) {
                t.lookups.reset();
                m_job.onWindow(t);
                hooked = true;
                if (t.ended())
                    return Walk::Ended;
            }
            const ExportTableFile::Key key{m_job.keyColumn, keyValue(r)};
            Step step = Step::Go;
            try {
                const std::optional<QByteArray> line = m_job.row(r, t);
                if (t.ended())
                    return Walk::Ended;
                step = line ? m_file.row(*line, key) : m_file.skippedRow();
            } catch (const std::exception& e) {
                if (t.ended())
                    return Walk::Ended;
                step = m_file.failedRow(e, key);
            }
            if (step == Step::End)
                return Walk::Ended;
            if (step == Step::Stop)
                return Walk::Stopped;
        }
        return Walk::Done;
    }

    bool finish() {
        if (!m_file.finishParts())
            return false;
        if (m_companion && !m_companion->finishParts())
            return false;
        if (m_cursor)
            m_cursor->close();
        m_cursor.reset();
        m_file.logEnd();
        if (m_job.trimAfter)
            trimWorkingSet();
        return true;
    }

    const TableJob& m_job;
    ExportContext& m_ctx;
    ExportTableFile m_file;
    std::optional<ExportTableFile> m_companion;
    std::unique_ptr<CatalogueCursor> m_cursor;
    IdWindow m_window;
};

std::unique_ptr<CatalogueCursor> TableRow::cursor() const {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

bool TableRow::companion(const QByteArray& line, const ExportTableFile::Key& key) {
    if (!m_companion || m_ended)
        return false;
    if (m_companion->write(line, key) == ExportTableFile::Written::End ||
        m_companion->partTest() == ExportTableFile::Step::End) {
        m_ended = true;
        return false;
    }
    return true;
}

void TableRow::logFailure(const std::exception& e, const QString& text) {
    m_file.logError(e, text);
}

bool runTable(const TableJob& job, ExportContext& ctx) {
    return TableRun(job, ctx).run();
}

void trimWorkingSet() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
