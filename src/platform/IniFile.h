#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file with the rules of the Windows profile functions the settings files were written
// with: ANSI code page, CRLF on write (LF or CRLF on read), case-insensitive section and key
// names, values trimmed with one pair of enclosing quotes removed and cut at 2047 characters on
// read, Booleans "1"/"0" (any non-zero integer reads as true), integers decimal or "0x"/"$" hex on
// read. Writing updates a key in place or appends it to its section (a missing section is
// appended at the end); lines not touched stay byte for byte as they were. A value the code page
// cannot hold is written in a plain-ASCII encoded form that reads back whole (IniFile.cpp).
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }
    // Reads the file; false when it does not exist or cannot be read (the file then counts as empty).
    bool load();
    bool exists() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;
    // The count of a list stored as a count and numbered keys, never more than the keys its
    // section holds: a count the file cannot back reads only the items present.
    int readCount(const QString& section, const QString& key, int def = 0) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Writes to a temporary file renamed over the old one (SaveFile), with the mode a new file
    // gets, or owner-only when set. On failure returns false and, when error is given, says why
    // (the old file stays whole).
    bool save(QString* error = nullptr) const;
    void setOwnerOnly(bool on) { m_ownerOnly = on; }

    // One-shot conveniences: load, write one value, save.
    static bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                           QString* error = nullptr);

private:
    struct Line {
        QByteArray raw;  // as read (without line end), or as built for a changed line
        QString section; // for a section line: its name
        QString key;     // for a key line: its name (as written)
        bool isSection = false;
        bool isKey = false;
        bool unterminated = false; // last line of the file without a line end: written back without one
        bool endsInCr = false;     // that last line ended in a lone CR, written back with it
    };
    int findSection(const QString& section) const;                 // index of the section line, -1
    int findKey(const QString& section, const QString& key) const; // index of the key line, -1
    QString rawValue(const QString& section, const QString& key, bool* found) const;

    int sectionEnd(int sectionLine) const; // index of the next section line or the end

    QString m_path;
    QList<Line> m_lines;
    bool m_unreadable = false; // the file exists but could not be read: never overwrite it
    bool m_ownerOnly = false;
};
