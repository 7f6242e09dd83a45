#pragma once

#include <QByteArray>
#include <QString>

class QListWidget;
class Opener;
class Prompter;

// The tools every selection list carries: the dump into a list file and the tick-all toggle.
namespace CheckListTools {

// The bytes of a list file: nothing for an empty list; otherwise the header and one line per item
// (id;"[+]" or "[-]";"text", the text unescaped), each ended by CR LF, in the ANSI code page.
QByteArray dumpBytes(const QListWidget& list, const QString& header);

// Writes a list dump under its name (aside, then renamed over, so a failure leaves the previous file
// whole) and opens it; a failure is shown and gives false.
bool writeDumpFile(const QByteArray& bytes, const QString& fileName, Opener& opener, Prompter& prompter);

} // namespace CheckListTools

// Writes the list under the bare file name (so into the current directory), replacing what was
// there, then asks the desktop to open the file. When the file cannot be written, the error
// "Cannot create file "<name>". <reason>" is shown and nothing is opened. Returns whether the
// file was written.
bool DumpCheckList(const QListWidget& list, const QString& header, const QString& fileName, Opener& opener,
                   Prompter& prompter);

// Gives every item the inverse of the reference item's tick: the selected item, or item 0 when
// none is selected. An empty list is left alone.
void ToggleAllChecks(QListWidget& list);
