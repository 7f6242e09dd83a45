#include "platform/CsvTableReader.h"

#include <QIODevice>

#include <cstring>

namespace {
// A big file is read a chunk at a time; a smaller file or buffer takes a buffer of its own size,
// as it says what it holds. A stream is read at least a page at a time.
constexpr qint64 ChunkSize = 1 << 20;
constexpr qint64 PageSize = 4096;
} // namespace

bool CsvTableReader::fill() {
    if (m_eof || m_failed)
        return false;
    const qint64 held = m_device.bytesAvailable();
    const qint64 want = qMin(ChunkSize, m_device.isSequential() || held <= 0 ? qMax(held, PageSize) : held);
    m_buffer.resize(want);
    const qint64 n = m_device.read(m_buffer.data(), want);
    m_pos = 0;
    if (n <= 0) {
        m_buffer.clear();
        if (n < 0)
            fail(m_device.errorString());
        else
            m_eof = true;
        return false;
    }
    m_buffer.resize(n);
    return true;
}

void CsvTableReader::fail(const QString& why) {
    m_failed = true;
    m_error = why;
}

int CsvTableReader::peek() {
    if (m_pos >= m_buffer.size() && !fill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

// Takes n bytes of the buffer, counting the line breaks among them as editors show them (CR LF,
// a lone CR and a lone LF are one each), so that an error can name its line.
void CsvTableReader::consume(qsizetype n) {
    const char* p = m_buffer.constData() + m_pos;
    if (n > 0 && (std::memchr(p, '\n', n) || std::memchr(p, '\r', n))) {
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == '\r')
                ++m_line;
            else if (p[i] == '\n' && !m_lastCr)
                ++m_line;
            m_lastCr = p[i] == '\r';
        }
    } else if (n > 0) {
        m_lastCr = false;
    }
    m_pos += n;
    m_consumed += n;
}

int CsvTableReader::get() {
    const int c = peek();
    if (c >= 0)
        consume(1);
    return c;
}

bool CsvTableReader::next(CsvRecord& record) {
    record.clear();
    if (m_failed)
        return false;
    if (!m_started) {
        m_started = true;
        if (peek() == 0xEF && m_buffer.size() - m_pos >= 3 && m_buffer.mid(m_pos, 3) == "\xEF\xBB\xBF") {
            m_utf8 = true;
            consume(3);
        }
    }
    // Skip empty lines between records.
    int c = peek();
    while (c == '\r' || c == '\n') {
        get();
        c = peek();
    }
    if (c < 0)
        return false;
    m_recordLine = m_line;

    bool endOfRecord = false;
    while (!endOfRecord) {
        CsvCell cell;
        c = peek();
        if (c == '=') {
            // ="..." is text; a bare cell that merely starts with "=" stays as it is.
            get();
            if (peek() == '"')
                c = '"';
            else
                cell.text += '=';
        }
        if (c == '"' && cell.text.isEmpty()) {
            const qint64 openedOn = m_line;
            get();
            cell.quoted = true;
            for (;;) {
                if (m_pos >= m_buffer.size() && !fill()) {
                    // A stray quote would otherwise swallow the rest of the file into one cell.
                    if (!m_failed)
                        fail(QStringLiteral("The file ends inside quotes opened on line %1").arg(openedOn));
                    return false;
                }
                const char* base = m_buffer.constData() + m_pos;
                const qsizetype avail = m_buffer.size() - m_pos;
                const auto* quote = static_cast<const char*>(std::memchr(base, '"', avail));
                const qsizetype len = quote ? quote - base : avail;
                cell.text.append(base, len);
                consume(len);
                if (!quote)
                    continue;
                get();
                if (peek() == '"') {
                    get();
                    cell.text += '"';
                    continue;
                }
                break;
            }
        }
        // Whatever follows up to the separator belongs to the cell (text after a closing
        // quote is kept, as a spreadsheet would).
        for (;;) {
            if (m_pos >= m_buffer.size() && !fill()) {
                endOfRecord = true;
                break;
            }
            const char* base = m_buffer.constData() + m_pos;
            const qsizetype avail = m_buffer.size() - m_pos;
            qsizetype k = 0;
            while (k < avail && base[k] != ';' && base[k] != '\n' && base[k] != '\r')
                ++k;
            cell.text.append(base, k);
            consume(k);
            if (k == avail)
                continue;
            const int b = get();
            if (b == ';')
                break;
            if (b == '\r' && peek() == '\n')
                get();
            endOfRecord = true;
            break;
        }
        record.append(std::move(cell));
    }
    return !m_failed;
}
