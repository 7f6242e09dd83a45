#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One row of a catalogue result as exporters read it: fields by index, names resolved once with
// column(). A row is a view: it is valid until its source moves on, and so are the views it gives.
// Texts come as UTF-8 bytes (the reader fetches one encoding and hands it on unconverted); binary
// fields give their raw bytes through the same call.
class CatalogueRow {
public:
    virtual ~CatalogueRow() = default;

    virtual int fieldCount() const = 0;
    virtual QByteArray fieldName(int index) const = 0;
    virtual bool isNull(int index) const = 0;
    // "" for NULL.
    virtual QByteArrayView utf8(int index) const = 0;

    // The field as an integer: false in ok (and 0) for NULL or for text that is no integer.
    virtual qint64 integer(int index, bool* ok = nullptr) const;
    // True with the value when the source holds the field as an integer, so that a copy of the
    // row need not have its text made; false for anything else (NULL too).
    virtual bool heldInteger(int index, qint64& value) const {
        Q_UNUSED(index);
        Q_UNUSED(value);
        return false;
    }

    QString text(int index) const { return QString::fromUtf8(utf8(index)); }
    // Index of the first field of that name (case-insensitive), -1 when there is none.
    int indexOf(QByteArrayView name) const;
    // The same, throwing CatalogueError when the result has no such field.
    int column(QByteArrayView name) const;
};
