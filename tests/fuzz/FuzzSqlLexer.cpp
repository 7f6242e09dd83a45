// The SQL lexer on any text in each dialect, reading and terminator: its tokens cover the text,
// each ends after it starts, and read as a stream (the text cut anywhere, more to come) it gives
// the same tokens up to the cut, then waits for more; only the last token may be unfinished.
#include "FuzzSupport.h"

#include "sqltools/SqlLexer.h"

namespace {

using Kind = SqlToken::Kind;

QList<SqlToken> lex(QStringView s, SqlLexer lexer, bool atEnd) {
    QList<SqlToken> out;
    for (qsizetype i = 0; i < s.size();) {
        const SqlToken t = lexer.next(s, i, atEnd);
        if (t.kind == Kind::Incomplete) {
            if (atEnd)
                fuzz::finding("the lexer waits for more at the end");
            break;
        }
        if (t.end <= i || t.end > s.size())
            fuzz::finding("a token that does not move on, or runs past the text");
        if (t.kind == Kind::Unfinished && (!atEnd || t.end != s.size()))
            fuzz::finding("an unfinished token before the end");
        out.append(t);
        i = t.end;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const SqlDialect dialect = SqlDialect(in.byte() % 5);
    const uint8_t r = in.byte();
    const SqlReading reading{bool(r & 1), bool(r & 2), true};
    const QString terminator = QString::fromUtf8(in.slice(3));
    const uint8_t cut = in.byte();
    const QString text = QString::fromUtf8(in.rest());

    SqlLexer lexer(dialect, reading);
    if (!terminator.isEmpty())
        lexer.setTerminator(terminator);
    const QList<SqlToken> whole = lex(text, lexer, true);
    if (!text.isEmpty() && (whole.isEmpty() || whole.last().end != text.size()))
        fuzz::finding("the tokens do not cover the text");
    // The text cut at a point, more to come: the same tokens as far as they go.
    const qsizetype at = text.isEmpty() ? 0 : cut % (text.size() + 1);
    const QList<SqlToken> head = lex(QStringView(text).left(at), lexer, false);
    for (qsizetype i = 0; i < head.size(); ++i)
        if (i >= whole.size() || head[i].kind != whole[i].kind || head[i].end != whole[i].end ||
            head[i].escapes != whole[i].escapes)
            fuzz::finding("a token read before the rest came differs");
    return 0;
}
