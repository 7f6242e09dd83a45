/*
 * Copies settings between an ini file and the controls of a window, driven by the table that all()
 * returns. The constructor indexes the window's named controls; load and save then walk the table,
 * look up each key's control and switch on its kind to choose how the value is read or written.
 * The two switches mirror each other, so a new kind or a changed storage form has to be handled in
 * both. load treats only the keys of the step it is given, while save writes the keys of every
 * step in one pass.
 */
#include "ebay/ui/EbaySettingsBinder.h"

#include "common/ui/ControlText.h"
#include "common/ui/RadioSet.h"
#include "ebay/EbayReferenceData.h"
#include "ebay/ui/EbayControls.h"
#include "platform/IniFile.h"
#include "platform/Tag.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace EbaySettingsKeys;

namespace {

QString s(const char* text) {
    return QString::fromLatin1(text);
}

// Passed to the ControlText helpers together with the widget, to name the user of the shared code.
const char* const Binder = "eBay settings";

void setText(QWidget* w, const QString& value) {
    ControlText::set(w, value, Binder);
}

QString textOf(const QWidget* w) {
    return ControlText::of(w, Binder);
}

template <class T> T* as(QWidget* w, const char* name) {
    return ControlText::as<T>(w, name, Binder);
}

// Key name of one list entry: the partner field serves as the prefix here, so a prefix "Name" and
// index 3 give "Name3".
QString item(const Key& k, int i) {
    return s(k.partner) + QString::number(i);
}

} // namespace

EbaySettingsBinder::EbaySettingsBinder(QWidget& window, const EbayReferenceData& reference)
    : m_window(window), m_reference(reference) {
    // The search goes through all levels of children but happens once, so the pages must be built
    // before the binder; a control added later is not found. When two controls share a name, the
    // first one found is kept. The index holds plain pointers, so the binder must not be used
    // after the controls are gone.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !m_byName.contains(w->objectName()))
            m_byName.insert(w->objectName(), w);
}

QWidget* EbaySettingsBinder::control(const char* name) const {
    QWidget* w = m_byName.value(s(name));
    if (!w)
        qWarning("eBay settings: no control %s, its key is skipped", name);
    return w;
}

// Called once for each step, which lets the caller fill the controls that a later step relies on
// in between.
void EbaySettingsBinder::load(const IniFile& ini, Step step, const Defaults& defaults) {
    for (const Key& k : all()) {
        if (k.step() != step)
            continue;
        const QString section = k.sectionName();
        const QString key = k.keyName();
        QWidget* w = control(k.control);
        if (!w)
            continue;
        switch (k.kind) {
        case Kind::Checked:
            // A default counts as true only when its text is exactly "1".
            if (auto* b = as<QAbstractButton>(w, k.control))
                setRadioChecked(b, ini.readBool(section, key, k.defaultText() == QLatin1String("1")));
            break;
        case Kind::RadioPair: {
            auto* first = as<QAbstractButton>(w, k.control);
            auto* second = as<QAbstractButton>(control(k.partner), k.partner);
            if (!first)
                break;
            setRadioChecked(first, ini.readBool(section, key, k.defaultText() == QLatin1String("1")));
            // Only the first button's state is stored. When it ends up unchecked, the second is
            // checked explicitly, so that the pair is not left without a choice.
            if (!first->isChecked() && second)
                second->setChecked(true);
            break;
        }
        case Kind::RadioIndex: {
            const int value = ini.readInteger(section, key, k.defaultText().toInt());
            const char* names[] = {k.control, k.partner, k.third};
            // A stored number outside 0 to 2 leaves the buttons as they were.
            if (value >= 0 && value <= 2)
                if (auto* b = as<QAbstractButton>(control(names[value]), names[value]))
                    b->setChecked(true);
            break;
        }
        case Kind::Text:
        case Kind::QuotedText:
            setText(w, ini.readString(section, key, k.defaultText()));
            break;
        case Kind::Index:
            if (auto* c = as<QComboBox>(w, k.control)) {
                const int i = ini.readInteger(section, key, k.defaultText().toInt());
                // An index that the list does not have clears the selection: with 5 entries a
                // stored 4 is selected, while 5 or -1 gives -1. The combo box must therefore be
                // filled before its step is loaded.
                c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
            }
            break;
        case Kind::Tag: {
            // Only the key named LangID takes the language default; every other key of this kind
            // falls back to the region.
            const int def = qstrcmp(k.key, "LangID") == 0 ? defaults.languageId : defaults.regionId;
            setTag(w, ini.readInteger(section, key, def));
            break;
        }
        case Kind::PriceLists:
            if (auto* l = as<QListWidget>(w, k.control)) {
                l->clear();
                const int count = ini.readCount(section, key);
                for (int i = 0; i < count; ++i) {
                    const QString path = ini.readString(section, item(k, i));
                    if (path.trimmed().isEmpty())
                        continue;
                    // The tick is read with the index from the file and not with the row in the
                    // list. If path 1 of 0 to 2 is blank, path 2 becomes row 1 but still takes
                    // CheckItem#2.
                    EbayControls::appendCheckItem(
                        l, path, 0, ini.readBool(section, QStringLiteral("CheckItem#") + QString::number(i), false));
                }
            }
            break;
        case Kind::TitleTokens:
            if (auto* l = as<QListWidget>(w, k.control)) {
                l->clear();
                // Finds the check box that belongs to a stored token, ignoring case; null for a
                // text that is not in the token table.
                auto tokenBox = [&](const QString& name) -> QAbstractButton* {
                    for (const EbayTitleToken& t : EbayTitleTokens::all())
                        if (name.compare(s(t.token), Qt::CaseInsensitive) == 0)
                            return as<QAbstractButton>(control(t.box), t.box);
                    return nullptr;
                };
                const int count = ini.readCount(section, key);
                for (int i = 0; i < count; ++i) {
                    const QString value = ini.readString(section, item(k, i));
                    if (value.trimmed().isEmpty())
                        continue;
                    // The box's present state decides, so the keys of the token boxes must be
                    // loaded before this one. Stored order is kept: with B, A, C stored and only A
                    // and C ticked, the list becomes A, C.
                    if (QAbstractButton* box = tokenBox(value); box && box->isChecked())
                        l->addItem(value);
                }
                // A ticked token that was not stored is appended.
                for (const EbayTitleToken& t : EbayTitleTokens::all()) {
                    auto* box = as<QAbstractButton>(control(t.box), t.box);
                    if (!box || !box->isChecked())
                        continue;
                    bool listed = false;
                    for (int i = 0; i < l->count() && !listed; ++i)
                        listed = l->item(i)->text().compare(s(t.token), Qt::CaseInsensitive) == 0;
                    // Appended in the order of the token table, behind the tokens that were
                    // stored, so a box ticked without a stored entry still gets its line.
                    if (!listed)
                        l->addItem(s(t.token));
                }
            }
            break;
        case Kind::Names:
            if (auto* l = as<QListWidget>(w, k.control)) {
                l->clear();
                const int count = ini.readCount(section, key);
                for (int i = 0; i < count; ++i) {
                    const QString value = ini.readString(section, item(k, i));
                    if (!value.trimmed().isEmpty())
                        l->addItem(value);
                }
            }
            break;
        case Kind::ValueRows:
            if (auto* t = as<QTableWidget>(w, k.control)) {
                // Cleared before the check below, so the table stays empty when no additional
                // columns are loaded.
                t->setRowCount(0);
                // Only the names are kept; the values come from the workbook loaded now.
                if (m_reference.EbayAdditionalColumns.isEmpty())
                    break;
                const int count = ini.readCount(section, key);
                for (int i = 0; i < count; ++i) {
                    const QString name = ini.readString(section, item(k, i));
                    if (name.trimmed().isEmpty())
                        continue;
                    // A stored name that the workbook does not have is dropped. The row takes the
                    // workbook's own spelling of the name as well as its value.
                    if (const EbayAdditionalColumn* c = m_reference.additionalColumn(name))
                        EbayControls::appendValueRow(t, c->ColumnName, c->Value);
                }
            }
            break;
        }
    }
}

// A key without a control is not written by this call. For lists, the count is written first and
// bounds what load reads back, so higher-numbered entries left from a longer list are ignored.
void EbaySettingsBinder::save(IniFile& ini) const {
    for (const Key& k : all()) {
        const QString section = k.sectionName();
        const QString key = k.keyName();
        QWidget* w = control(k.control);
        if (!w)
            continue;
        switch (k.kind) {
        case Kind::Checked:
        case Kind::RadioPair:
            if (auto* b = as<QAbstractButton>(w, k.control))
                ini.writeBool(section, key, b->isChecked());
            break;
        case Kind::RadioIndex: {
            // With no button checked, 0 is stored, which load turns into the first button.
            int value = 0;
            const char* names[] = {k.control, k.partner, k.third};
            for (int i = 0; i < 3; ++i)
                if (auto* b = as<QAbstractButton>(control(names[i]), names[i]); b && b->isChecked())
                    value = i;
            ini.writeInteger(section, key, value);
            break;
        }
        case Kind::Text:
            ini.writeString(section, key, textOf(w));
            break;
        case Kind::QuotedText:
            // The quotes belong to the stored text of this kind; load reads it with the same call
            // as plain text.
            ini.writeString(section, key, u'"' + textOf(w) + u'"');
            break;
        case Kind::Index:
            if (auto* c = as<QComboBox>(w, k.control))
                ini.writeInteger(section, key, c->currentIndex());
            break;
        case Kind::Tag:
            ini.writeInteger(section, key, tagOf(w));
            break;
        case Kind::PriceLists:
            if (auto* l = as<QListWidget>(w, k.control)) {
                ini.writeInteger(section, key, l->count());
                for (int i = 0; i < l->count(); ++i) {
                    ini.writeString(section, item(k, i), l->item(i)->text());
                    ini.writeBool(section, QStringLiteral("CheckItem#") + QString::number(i),
                                  EbayControls::isTicked(l->item(i)));
                }
            }
            break;
        case Kind::TitleTokens:
        case Kind::Names:
            if (auto* l = as<QListWidget>(w, k.control)) {
                ini.writeInteger(section, key, l->count());
                for (int i = 0; i < l->count(); ++i)
                    ini.writeString(section, item(k, i), l->item(i)->text());
            }
            break;
        case Kind::ValueRows:
            if (auto* t = as<QTableWidget>(w, k.control)) {
                // The count holds the title row, and an empty editor still shows one empty row.
                const int rows = qMax(1, t->rowCount());
                // With 3 rows the count is 4 and the names go to entries 1 to 3; an empty table
                // gives count 2 and one blank entry 1. load starts at entry 0 and skips blank
                // names, so neither the title row nor the blank row comes back as data.
                ini.writeInteger(section, key, rows + 1);
                for (int r = 0; r < rows; ++r) {
                    // Null for the extra row of an empty table and also for a cell that was never
                    // filled; both are stored as an empty name.
                    const QTableWidgetItem* name = r < t->rowCount() ? t->item(r, 0) : nullptr;
                    ini.writeString(section, item(k, r + 1), name ? name->text() : QString());
                }
            }
            break;
        }
    }
}
