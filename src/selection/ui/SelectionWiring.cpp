/*
 * Connects the selection lists of a window with the loaders, the dump, the toggle and the default
 * selection. connectAll() walks the list table once, finds each row's widgets by component name,
 * prepares the list and ties its buttons to handlers; the names that were not found are its
 * result. The handlers carry copies of the list pointer, the table values and services, so nothing
 * local to connectAll() is needed when they run later. A second call on the same window would
 * connect the handlers again, and one click would then run them twice.
 */
#include "selection/ui/SelectionWiring.h"

#include "selection/SelectionListTable.h"
#include "selection/ui/CheckListTools.h"
#include "selection/ui/DefaultSelection.h"
#include "selection/ui/SelectionList.h"
#include "selection/ui/SelectionLoaders.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

namespace SelectionWiring {

namespace {

template <class T> T* find(QWidget& window, const char* name, QStringList& missing) {
    // A null name means that this list has no such widget, so it is not reported; a name that
    // finds nothing is reported, and both give null.
    if (!name)
        return nullptr;
    T* w = window.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        missing << QString::fromLatin1(name);
    return w;
}

WindowLanguage languageOf(const SelectionServices& s) {
    return s.windowLanguage ? s.windowLanguage() : WindowLanguage::English;
}

QFont listFont(const QListWidget& list, ListKind kind) {
    QFont f = list.font();
    if (kind == ListKind::VehicleBrands || kind == ListKind::PartBrands) {
        f.setFamily(QStringLiteral("Arial Unicode MS"));
        f.setBold(true);
    } else {
        f.setFamily(QStringLiteral("Tahoma"));
    }
    return f;
}

} // namespace

QStringList connectAll(QWidget& window, const SelectionServices& services) {
    QStringList missing;
    for (const SelectionListInfo& row : SelectionListTable::all()) {
        QListWidget* list = find<QListWidget>(window, row.list, missing);
        // A row whose list is not found is passed over whole: only the list's name is reported,
        // and its buttons stay unconnected.
        if (!list)
            continue;
        SelectionList::prepare(list);
        list->setFont(listFont(*list, row.kind));

        QAbstractButton* loader = find<QAbstractButton>(window, row.loader, missing);
        QCheckBox* loaderSwitch = find<QCheckBox>(window, row.loaderSwitch, missing);
        QRadioButton* passenger = find<QRadioButton>(window, row.radioPassenger, missing);
        QRadioButton* commercial = find<QRadioButton>(window, row.radioCommercial, missing);
        QRadioButton* all = find<QRadioButton>(window, row.radioAll, missing);
        find<QCheckBox>(window, row.exportSwitch, missing); // read by the page's exporter

        const ListKind kind = row.kind;
        auto load = [list, kind, loaderSwitch, passenger, commercial, services] {
            switch (kind) {
            case ListKind::VehicleBrands: {
                using SelectionQueries::VehicleKind;
                // Passenger is asked first, then commercial. All is the fallback, which also
                // covers a row without radio buttons, so the button for it need not be asked.
                const VehicleKind k = passenger && passenger->isChecked()     ? VehicleKind::Passenger
                                      : commercial && commercial->isChecked() ? VehicleKind::Commercial
                                                                              : VehicleKind::All;
                SelectionLoaders::loadVehicleBrands(*list, k, services);
                break;
            }
            case ListKind::PartBrands:
                SelectionLoaders::loadPartBrands(*list, services);
                break;
            case ListKind::ProductGroups:
                SelectionLoaders::loadProductGroups(*list, loaderSwitch && loaderSwitch->isChecked(), services);
                break;
            case ListKind::GenericArticles:
                SelectionLoaders::loadGenericArticles(*list, loaderSwitch && loaderSwitch->isChecked(), services);
                break;
            }
        };
        // The list is the context object of the connections made here and below, so they end with
        // it and no handler meets a deleted list.
        if (loader)
            QObject::connect(loader, &QAbstractButton::clicked, list, load);
        // Selecting a radio button reloads at once; it is read by the loader itself.
        if (all)
            all->setChecked(true);
        // Connected after the default was set above, so checking that button does not start a load
        // while the window is being wired.
        for (QRadioButton* radio : {all, passenger, commercial})
            if (radio)
                QObject::connect(radio, &QAbstractButton::toggled, list, [load](bool on) {
                    // A change from passenger to commercial fires toggled twice, off for one and
                    // on for the other; reacting only to on gives one load.
                    if (on)
                        load();
                });

        if (QAbstractButton* dump = find<QAbstractButton>(window, row.dump, missing)) {
            const QString header = QString::fromLatin1(row.dumpHeader), file = QString::fromLatin1(row.dumpFile);
            QObject::connect(dump, &QAbstractButton::clicked, list, [list, header, file, services] {
                DumpCheckList(*list, header, file, *services.opener, *services.prompter);
            });
        }
        if (QAbstractButton* toggle = find<QAbstractButton>(window, row.toggle, missing))
            QObject::connect(toggle, &QAbstractButton::clicked, list, [list] { ToggleAllChecks(*list); });

        const QString section = QString::fromLatin1(row.section);
        if (QAbstractButton* save = find<QAbstractButton>(window, row.save, missing)) {
            save->setToolTip(QStringLiteral("Save the selected positions in the list as an example of the default"));
            QObject::connect(save, &QAbstractButton::clicked, list, [list, section, services] {
                SaveDefaultSelection(*list, section, *services.prompter, languageOf(services));
            });
        }
        if (QAbstractButton* restore = find<QAbstractButton>(window, row.restore, missing)) {
            restore->setToolTip(QStringLiteral("open the default sample for a selected list"));
            QObject::connect(restore, &QAbstractButton::clicked, list, [list, section, services] {
                RestoreDefaultSelection(*list, section, *services.prompter, languageOf(services));
            });
        }
    }
    return missing;
}

void clearAll(QWidget& window) {
    // A list that the window does not have is passed over without a report, unlike in
    // connectAll().
    for (const SelectionListInfo& row : SelectionListTable::all())
        if (auto* list = window.findChild<QListWidget*>(QString::fromLatin1(row.list)))
            SelectionList::clear(list);
}

} // namespace SelectionWiring
