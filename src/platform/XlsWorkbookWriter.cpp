/*
 * Turns cells added one at a time into the bytes of an .xls file. Each number or non-empty text
 * becomes a finished record in one growing buffer as it is added; texts go into a list without
 * duplicates, and their records hold only an index into it. On saving, the workbook stream is put
 * together as the global records, the string table with its lookup index, then the sheet with the
 * buffered cells. That stream is then wrapped in a compound file and written out. Building the
 * stream changes no member, so a workbook can be saved more than once.
 */
#include "platform/XlsWorkbookWriter.h"

#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

constexpr int MaxRecordBody = 8224;
// Cell records refer to formats by position, so this must match the count of style formats
// workbookStream() writes ahead of the cell format.
constexpr quint16 CellXf = 15; // the first cell format after the 15 style formats

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr int SectorSize = 512;
constexpr int IdsPerSector = SectorSize / 4;
constexpr int HeaderDifatIds = 109;
constexpr int MiniStreamCutoff = 4096;

void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putUtf16(QByteArray& out, const QString& text) {
    for (QChar c : text)
        put16(out, c.unicode());
}

// The length field has 16 bits and is not checked here: callers keep bodies within MaxRecordBody
// and split longer data themselves, as buildStringTable() does.
void record(QByteArray& out, quint16 type, const QByteArray& body) {
    put16(out, type);
    put16(out, static_cast<quint16>(body.size()));
    out.append(body);
}

QByteArray bof(quint16 kind) {
    QByteArray b;
    put16(b, 0x0600); // BIFF8
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x00000006);
    return b;
}

QByteArray font() {
    QByteArray b;
    put16(b, 200); // 10 points
    put16(b, 0);
    put16(b, 0x7FFF);
    put16(b, 400);
    put16(b, 0);
    b.append(4, '\0'); // underline, family, character set, reserved
    const QByteArray name("Arial");
    b.append(char(name.size()));
    b.append('\0'); // 8-bit characters
    b.append(name);
    return b;
}

QByteArray xf(bool style, quint8 usedAttributes) {
    QByteArray b;
    put16(b, 0); // font
    put16(b, 0); // General
    put16(b, style ? 0xFFF5 : 0x0001);
    b.append(char(0x20)); // bottom aligned
    b.append('\0');
    b.append('\0');
    b.append(char(usedAttributes));
    put32(b, 0);
    put32(b, 0);
    put16(b, 0x20C0); // automatic pattern colours
    return b;
}

QString cleanSheetName(const QString& name) {
    // A sheet name holds 31 UTF-16 units; a cut between the two halves of a pair leaves a name
    // that no reader can decode.
    QString out = name.left(31);
    // An emoji in units 31 and 32 would be cut in half by left(31); its first half goes too and
    // the name keeps 30 units.
    if (out.size() == 31 && out.back().isHighSurrogate())
        out.chop(1);
    for (QChar& c : out)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("Sheet1") : out;
}

// Text whose characters all fit one byte goes in the compressed form, one byte a character, as
// the format's own writers do; any other in 16-bit units.
bool needsWideChars(QStringView text) {
    // One character above U+00FF makes the whole string wide: "é" (U+00E9) still fits a byte, "€"
    // (U+20AC) does not.
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

// The narrow branch keeps just the low byte of each character, so `wide` has to come from
// needsWideChars() on the whole string, not on the piece being written.
void putChars(QByteArray& out, QStringView text, bool wide) {
    if (wide) {
        for (QChar c : text)
            put16(out, c.unicode());
    } else {
        for (QChar c : text)
            out.append(char(c.unicode()));
    }
}

// The shared string table cut into an SST record and its CONTINUE records; where a string runs on
// into the next record, that record starts with the string's option byte again.
struct StringTable {
    std::vector<QByteArray> bodies;
    // Where a group of perBucket strings begins: the index of the record body and the offset
    // inside it, not counting the 4-byte record header.
    struct Bucket {
        size_t body;
        int offset;
    };
    std::vector<Bucket> buckets;
    int perBucket = 8;
};

StringTable buildStringTable(const QStringList& strings, quint32 uses) {
    StringTable t;
    const auto unique = static_cast<quint32>(strings.size());
    // Growing the group size with the table keeps the index to 128 buckets at most, so it fits one
    // record. 2000 strings give 2000 / 128 + 1 = 16 per bucket, hence 125 buckets.
    t.perBucket = qMax<int>(8, static_cast<int>(unique / 128 + 1));
    t.bodies.emplace_back();
    put32(t.bodies.back(), uses);
    put32(t.bodies.back(), unique);
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString& s = strings[i];
        // The 3 bytes are the length and the option byte, which must not be split between records.
        // The 2 more make room for at least one character, wide or not, so a record never ends
        // right after a string's header.
        const int minimum = 3 + (s.isEmpty() ? 0 : 2);
        if (t.bodies.back().size() + minimum > MaxRecordBody)
            t.bodies.emplace_back();
        // Taken after a possible change of record, so that the bucket points at the string's own
        // header. The first one has offset 8, behind the two counts.
        if (i % t.perBucket == 0)
            t.buckets.push_back({t.bodies.size() - 1, static_cast<int>(t.bodies.back().size())});
        const bool wide = needsWideChars(s);
        const int width = wide ? 2 : 1;
        put16(t.bodies.back(), static_cast<quint16>(s.size()));
        t.bodies.back().append(char(wide ? 0x01 : 0x00));
        qsizetype done = 0;
        while (done < s.size()) {
            // Counts whole characters: with 5 bytes left, a wide string puts 2 characters here and
            // leaves the last byte unused, since a character must not be cut in two.
            auto room = (MaxRecordBody - t.bodies.back().size()) / width;
            if (room == 0) {
                // The characters run on into a CONTINUE record, which starts with the option byte.
                t.bodies.emplace_back();
                t.bodies.back().append(char(wide ? 0x01 : 0x00));
                room = (MaxRecordBody - 1) / width;
            }
            const qsizetype n = qMin<qsizetype>(room, s.size() - done);
            putChars(t.bodies.back(), QStringView(s).mid(done, n), wide);
            done += n;
        }
    }
    return t;
}

} // namespace

XlsWorkbookWriter::XlsWorkbookWriter(const QString& sheetName) : m_sheetName(cleanSheetName(sheetName)) {}

// Besides checking the position, this widens the used range that the sheet's dimensions record
// reports, so call it only once nothing else can refuse the cell.
bool XlsWorkbookWriter::inSheet(int row, int column) {
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
        return false;
    m_lastRow = qMax(m_lastRow, row);
    m_lastColumn = qMax(m_lastColumn, column);
    return true;
}

bool XlsWorkbookWriter::setText(int row, int column, const QString& text) {
    // The length is tested first: a text that is refused must not widen the used range. The limit
    // also keeps the length within the 16 bits the string table has for it.
    if (text.size() > MaxTextLength || !inSheet(row, column))
        return false;
    if (text.isEmpty())
        return true; // a blank cell: readers take an empty shared string badly
    // The hash gives each text's position in m_strings, so both must grow together. Adding "A",
    // "B", "A" gives indexes 0, 1, 0, with two strings stored and three uses counted.
    auto found = m_stringIndex.constFind(text);
    quint32 index;
    if (found == m_stringIndex.cend()) {
        index = static_cast<quint32>(m_strings.size());
        m_strings.append(text);
        m_stringIndex.insert(text, index);
    } else {
        index = *found;
    }
    ++m_stringUses;
    QByteArray body;
    put16(body, static_cast<quint16>(row));
    put16(body, static_cast<quint16>(column));
    put16(body, CellXf);
    put32(body, index);
    record(m_cells, 0x00FD, body); // LABELSST
    return true;
}

bool XlsWorkbookWriter::setNumber(int row, int column, double value) {
    if (!inSheet(row, column))
        return false;
    QByteArray body;
    put16(body, static_cast<quint16>(row));
    put16(body, static_cast<quint16>(column));
    put16(body, CellXf);
    quint64 bits;
    // The bits are copied into an integer of the same size so that the byte order can be fixed
    // like that of any other integer.
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    body.append(b, 8);
    record(m_cells, 0x0203, body); // NUMBER
    return true;
}

QByteArray XlsWorkbookWriter::workbookStream() const {
    QByteArray out;
    record(out, 0x0809, bof(0x0005));
    QByteArray codePage;
    put16(codePage, 1200); // UTF-16
    record(out, 0x0042, codePage);
    QByteArray window1;
    for (quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        put16(window1, v);
    record(out, 0x003D, window1);
    record(out, 0x0022, QByteArray(2, '\0')); // dates from 1900
    for (int i = 0; i < 5; ++i)               // index 4 is never used: readers skip it
        record(out, 0x0031, font());
    // The order gives the formats their numbers: 0 to 14 are styles and the one after the loop is
    // 15, the CellXf that every cell record names.
    record(out, 0x00E0, xf(true, 0x00));
    for (int i = 1; i < 15; ++i)
        record(out, 0x00E0, xf(true, 0xF4));
    record(out, 0x00E0, xf(false, 0x00));
    QByteArray style;
    put16(style, 0x8000); // built-in "Normal" on format 0
    style.append('\0');
    style.append(char(0xFF));
    record(out, 0x0293, style);

    QByteArray sheet;
    put32(sheet, 0); // where the sheet starts, set below
    sheet.append('\0');
    sheet.append('\0');
    // One byte is enough for the length, as cleanSheetName() leaves at most 31 units. The name is
    // written in the 16-bit form whatever its characters.
    sheet.append(char(m_sheetName.size()));
    sheet.append(char(0x01));
    putUtf16(sheet, m_sheetName);
    // The offset to be filled in is the first field of the body, behind the 4 bytes of type and
    // length. It must be worked out before the record is appended.
    const qsizetype sheetOffsetAt = out.size() + 4;
    record(out, 0x0085, sheet);

    const StringTable table = buildStringTable(m_strings, m_stringUses);
    std::vector<qsizetype> bodyAt;
    for (size_t i = 0; i < table.bodies.size(); ++i) {
        // Noted before the record is written, so it is the position of the record's header; the
        // index below adds those 4 bytes back.
        bodyAt.push_back(out.size());
        record(out, i == 0 ? 0x00FC : 0x003C, table.bodies[i]);
    }
    QByteArray ext;
    put16(ext, static_cast<quint16>(table.perBucket));
    for (const StringTable::Bucket& b : table.buckets) {
        // Each bucket gives its place twice, from the start of the stream and from the start of
        // its record. For the first string the latter is 4 + 8 = 12.
        put32(ext, static_cast<quint32>(bodyAt[b.body] + 4 + b.offset));
        put16(ext, static_cast<quint16>(4 + b.offset));
        put16(ext, 0);
    }
    record(out, 0x00FF, ext);
    record(out, 0x000A, {});

    // The globals end here, so the present size is where the sheet's first record will start. This
    // has to come before that record is appended.
    qToLittleEndian(static_cast<quint32>(out.size()), out.data() + sheetOffsetAt);
    record(out, 0x0809, bof(0x0010));
    QByteArray dimensions;
    put32(dimensions, 0);
    // The end of the range is one past the last used row. An empty sheet still has -1 here and
    // gives 0.
    put32(dimensions, static_cast<quint32>(m_lastRow + 1));
    put16(dimensions, 0);
    put16(dimensions, static_cast<quint16>(m_lastColumn + 1));
    put16(dimensions, 0);
    record(out, 0x0200, dimensions);
    out.append(m_cells);
    QByteArray window2;
    for (quint16 v : {0x06B6, 0, 0, 0x0040, 0, 0, 0, 0, 0})
        put16(window2, v);
    record(out, 0x023E, window2);
    record(out, 0x000A, {});
    return out;
}

// The sectors follow the header in this order: stream, directory, allocation table (FAT), then the
// sectors listing further FAT sectors (DIFAT). Their numbers are computed first, and the writing
// below must keep the same order.
QByteArray compoundFileWithStream(const QString& streamName, QByteArray stream) {
    // Streams under the cut-off would live in the mini stream; padding keeps one layout for all.
    const quint32 streamSize = static_cast<quint32>(qMax<qsizetype>(stream.size(), MiniStreamCutoff));
    // A 5000-byte stream keeps 5000 as its recorded size but fills 10 sectors (5120 bytes); a
    // 100-byte one is recorded as 4096 and fills 8.
    stream.resize(((streamSize + SectorSize - 1) / SectorSize) * SectorSize, '\0');
    const int streamSectors = static_cast<int>(stream.size() / SectorSize);

    int fatSectors = 1;
    int difatSectors = 0;
    // The FAT also has an entry for each of its own sectors and the DIFAT's, so its size depends
    // on itself; the loop repeats until the counts settle. With 127 stream sectors, one FAT sector
    // makes 129 in all, which needs two; with two it is 130, and two still do.
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int neededFat = (total + IdsPerSector - 1) / IdsPerSector;
        const int neededDifat =
            neededFat > HeaderDifatIds ? (neededFat - HeaderDifatIds + IdsPerSector - 2) / (IdsPerSector - 1) : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    const quint32 dirSector = static_cast<quint32>(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + static_cast<quint32>(fatSectors);

    // Each entry holds the number of the next sector in its chain. With 10 stream sectors, entries
    // 0 to 8 hold 1 to 9, entry 9 ends the chain, 10 is the directory, 11 the FAT itself, and the
    // rest stay free.
    std::vector<quint32> fat(static_cast<size_t>(fatSectors) * IdsPerSector, FreeSector);
    for (int i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? static_cast<quint32>(i + 1) : EndOfChain;
    fat[dirSector] = EndOfChain;
    for (int i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = FatSector;
    for (int i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = DifatSector;

    QByteArray out;
    out.reserve((1 + streamSectors + 1 + fatSectors + difatSectors) * SectorSize);
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9);
    put16(out, 6);
    out.append(6, '\0');
    put32(out, 0);
    put32(out, static_cast<quint32>(fatSectors));
    put32(out, dirSector);
    put32(out, 0);
    put32(out, MiniStreamCutoff);
    put32(out, EndOfChain);
    put32(out, 0);
    put32(out, difatSectors ? firstDifat : EndOfChain);
    put32(out, static_cast<quint32>(difatSectors));
    // The fields above take 76 bytes and these 109 numbers 436, which makes exactly one 512-byte
    // header; unused places must still be written.
    for (int i = 0; i < HeaderDifatIds; ++i)
        put32(out, i < fatSectors ? firstFat + i : FreeSector);

    out.append(stream);

    // Writes one 128-byte directory entry. The name field is 64 bytes with its closing zero, so a
    // name may have 31 units; its length is in bytes and counts that zero, 18 for "Workbook".
    auto entry = [&out](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        putUtf16(e, name);
        e.resize(64, '\0');
        put16(e, name.isEmpty() ? 0 : static_cast<quint16>((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(type ? 1 : 0)); // black
        put32(e, FreeSector);         // no left sibling
        put32(e, FreeSector);         // no right sibling
        put32(e, child);
        e.append(16 + 4 + 8 + 8, '\0');
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out.append(e);
    };
    // Entries are numbered in the order written: the root's child 1 is the stream entry after it.
    // The two empty ones fill the sector, 4 × 128 = 512 bytes.
    entry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    entry(streamName, 2, FreeSector, 0, streamSize);
    entry(QString(), 0, FreeSector, 0, 0);
    entry(QString(), 0, FreeSector, 0, 0);

    for (quint32 id : fat)
        put32(out, id);
    for (int d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < IdsPerSector - 1; ++i) {
            // Each of these sectors lists 127 FAT sectors and ends with a link to the next, so the
            // first starts at FAT sector 109 and the second at 236.
            const int fatIndex = HeaderDifatIds + d * (IdsPerSector - 1) + i;
            put32(out, fatIndex < fatSectors ? firstFat + static_cast<quint32>(fatIndex) : FreeSector);
        }
        put32(out, d + 1 < difatSectors ? firstDifat + static_cast<quint32>(d + 1) : EndOfChain);
    }
    return out;
}

bool XlsWorkbookWriter::save(const QString& path, QString* why) const {
    const QByteArray bytes = compoundFileWithStream(QStringLiteral("Workbook"), workbookStream());
    SaveFile file(path);
    // The steps stop at the first failure, so commit() is reached only after every byte was
    // accepted, and the error text is that of the step that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}
