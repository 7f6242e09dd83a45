#pragma once

#include "platform/WindowLanguage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

enum class WindowTextProperty { Caption, Hint };

// One text that the language buttons switch: the caption or the tool tip of one control of one window.
struct WindowTextRow {
    QString window;  // "TForm7", "TForm4", "TForm1" or "TForm2"
    QString control; // objectName within the window; empty for the window's own caption
    WindowTextProperty property = WindowTextProperty::Caption;
    QString russian;
    QString english;
};

// The fixed table, one row per (window, control, property); built once, never changed.
const QList<WindowTextRow>& windowTextRows();

// Sets every row's text in the given language on the windows named by the keys ("TForm7" ...).
// A window that is not in the hash is skipped, so is a control that the window lacks.
// Captions go to labels, buttons, group boxes, tab sheets (their tab text) and the window title.
void applyWindowTexts(WindowLanguage lang, const QHash<QString, QWidget*>& windows);

// The same for any rows: texts this program adds to the windows follow the language this way too.
void applyWindowTextRows(const QList<WindowTextRow>& rows, WindowLanguage lang,
                         const QHash<QString, QWidget*>& windows);

// The rows that applyWindowTexts cannot set on these windows, as "window.control.property":
// the control is missing or has no caption of its own. Windows not in the hash are left out.
QStringList missingWindowTextControls(const QHash<QString, QWidget*>& windows);
