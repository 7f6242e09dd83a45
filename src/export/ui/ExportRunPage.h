/*
 * Declares the Export tab with its widgets as public members, which the controllers and
 * ExportPageProgress use directly. Each widget is created by its member initialiser with an object
 * name and, where it has one, an English caption. The page itself runs nothing: it holds the
 * folder, the run buttons, the progress display and the log that the export run and the image list
 * export share.
 */
#pragma once

#include "common/ui/PageBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>

// Page "export" (TabSheet2): localisation, export folder, start and stop, progress and log.
class ExportRunPage : public PageBase {
    Q_OBJECT
public:
    // Member initialisers run before the constructor body, so the body can rely on every widget
    // below.
    explicit ExportRunPage(QWidget* parent = nullptr);

    // What a progress value shows while no table is written.
    static constexpr char Idle[] = "-----";

    // clang-format off
    QLabel* Label1 = add<QLabel>("Label1", "Localization data");
    QToolButton* SpeedButton347 = add<QToolButton>("SpeedButton347");
    QLabel* Label2 = add<QLabel>("Label2", "Language");
    // Shows dashes until a language is set, and resetProgress() leaves it alone.
    QLabel* Label4 = add<QLabel>("Label4", Idle);
    QToolButton* SpeedButton17 = add<QToolButton>("SpeedButton17");
    QLabel* Label3 = add<QLabel>("Label3", "Country");
    QLabel* Label5 = add<QLabel>("Label5", Idle);
    QLabel* Label14 = add<QLabel>("Label14", "Folder to export data");
    // Read at the start of a run and by the image list export as their target folder; the folder
    // chooser also opens from it.
    QLineEdit* Edit1 = add<QLineEdit>("Edit1");
    QToolButton* SpeedButton4 = add<QToolButton>("SpeedButton4", "...");
    // Together with SpeedButton2 it carries the state of a run, so a control built over the pair
    // elsewhere sees the same run.
    QToolButton* SpeedButton3 = add<QToolButton>("SpeedButton3", "Start export");
    QToolButton* SpeedButton2 = add<QToolButton>("SpeedButton2", "Stop");
    QLabel* Label6 = add<QLabel>("Label6", "Export Table");
    // The first of five values that ExportPageProgress writes at a limited pace: Label7 is the
    // table, Label9 the total, Label11 the step, Label16 the rows of the step and Label13 the
    // current row.
    QLabel* Label7 = add<QLabel>("Label7", Idle);
    QLabel* Label8 = add<QLabel>("Label8", "The right amount of database queries");
    QLabel* Label9 = add<QLabel>("Label9", Idle);
    QLabel* Label10 = add<QLabel>("Label10", "Active request");
    QLabel* Label11 = add<QLabel>("Label11", Idle);
    QLabel* Label15 = add<QLabel>("Label15", "Rows in a query to export");
    QLabel* Label16 = add<QLabel>("Label16", Idle);
    QLabel* Label12 = add<QLabel>("Label12", "Exported table row");
    QLabel* Label13 = add<QLabel>("Label13", Idle);
    QLabel* Label28 = add<QLabel>("Label28"); // what is being done, shown while a table is written
    QLabel* Label69 = add<QLabel>("Label69", "Size[]:"); // size of a download
    QProgressBar* Gauge1 = add<QProgressBar>("Gauge1");
    // The log button saves all lines of this list, so clearing it also empties the next saved log.
    QListWidget* ListBox1 = add<QListWidget>("ListBox1");
    // Read through a function during a run, not copied with the other options at its start.
    QCheckBox* CheckBox106 = add<QCheckBox>("CheckBox106", "Add an equal sign '=' in front of text data");
    QLabel* StaticText5 = add<QLabel>("StaticText5", "makes it possible to correctly display the data when viewing the data in the table editor Excel (prevent distortion of data, such as the number on the date)");
    QCheckBox* CheckBox170 = add<QCheckBox>("CheckBox170", "Save the settings for the next program start");
    QToolButton* SpeedButton138 = add<QToolButton>("SpeedButton138", "Log");
    QToolButton* SpeedButton34 = add<QToolButton>("SpeedButton34", "[;]");
    // clang-format on

    // Progress labels and gauge back to idle.
    void resetProgress();
};
