// The statement splitter on any script in each dialect: no crash, and feeding the script in
// chunks gives the same statements as feeding it whole.
#include "FuzzSupport.h"

#include "sqltools/SqlStatementSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const SqlDialect dialect = SqlDialect(in.byte() % 3);
    const int chunk = 1 + in.byte() % 7;
    const QString script = QString::fromUtf8(in.rest());

    const QList<SqlStatement> whole = SqlStatementSplitter::split(script, dialect);
    SqlStatementSplitter splitter(dialect);
    QList<SqlStatement> pieces;
    for (qsizetype at = 0; at < script.size(); at += chunk) {
        splitter.feed(QStringView(script).mid(at, chunk));
        while (splitter.hasStatement())
            pieces << splitter.take();
    }
    splitter.finish();
    while (splitter.hasStatement())
        pieces << splitter.take();

    if (whole.size() != pieces.size())
        fuzz::finding("statement count differs with the chunk size");
    for (qsizetype i = 0; i < whole.size(); ++i)
        if (whole[i].text != pieces[i].text || whole[i].line != pieces[i].line)
            fuzz::finding("a statement differs with the chunk size");
    return 0;
}
