#include "sqltools/CsvTableReader.h"

#include <QIODevice>

namespace {
constexpr qint64 ChunkSize = 1 << 20;
}

bool CsvTableReader::fill() {
    if (m_eof || m_failed)
        return false;
    m_buffer.resize(ChunkSize);
    const qint64 n = m_device.read(m_buffer.data(), ChunkSize);
    m_pos = 0;
    if (n <= 0) {
        m_buffer.clear();
        if (n < 0) {
            m_failed = true;
            m_error = m_device.errorString();
        } else {
            m_eof = true;
        }
        return false;
    }
    m_buffer.resize(n);
    return true;
}

int CsvTableReader::peek() {
    if (m_pos >= m_buffer.size() && !fill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

int CsvTableReader::get() {
    const int c = peek();
    if (c >= 0) {
        ++m_pos;
        ++m_consumed;
    }
    return c;
}

bool CsvTableReader::next(CsvRecord& record) {
    record.clear();
    for (;;) {
        // Skip empty lines between records.
        int c = peek();
        while (c == '\r' || c == '\n') {
            get();
            c = peek();
        }
        if (c < 0)
            return false;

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
                get();
                cell.quoted = true;
                for (;;) {
                    const int q = get();
                    if (q < 0)
                        break;
                    if (q == '"') {
                        if (peek() == '"') {
                            get();
                            cell.text += '"';
                            continue;
                        }
                        break;
                    }
                    cell.text += static_cast<char>(q);
                }
            }
            // Whatever follows up to the separator belongs to the cell (text after a closing
            // quote is kept, as a spreadsheet would).
            for (;;) {
                const int b = peek();
                if (b < 0) {
                    endOfRecord = true;
                    break;
                }
                get();
                if (b == ';')
                    break;
                if (b == '\n') {
                    endOfRecord = true;
                    break;
                }
                if (b == '\r') {
                    if (peek() == '\n')
                        get();
                    endOfRecord = true;
                    break;
                }
                cell.text += static_cast<char>(b);
            }
            record.append(std::move(cell));
        }
        if (m_failed)
            return false;
        return true;
    }
}
