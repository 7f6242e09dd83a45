#pragma once

#include <QByteArray>
#include <QString>

class Opener;
class Prompter;

// Writes a small file whole (temporary file and rename) and opens it with the desktop; a file
// that cannot be written is told to the operator ("Cannot create file ...") and gives false.
bool writeFileAndOpen(const QByteArray& bytes, const QString& fileName, Opener& opener, Prompter& prompter);
