#pragma once

#include "sqltools/SqlClient.h"
#include "sqltools/SqlLexer.h"
#include "sqltools/SqlSessionReading.h"
#include "sqltools/SqlStatementSplitter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>

// The split of a script under one reading of the session: the statement splitter runs one per
// reading the session may have at that point of the script, and takes their statements where
// they agree. This class reads tokens into statements, counts lines and follows the reading; what
// a client reads its own way it asks of its client's subclass (the hooks below), which lives in
// the client's file.
class SqlSplitReading {
public:
    SqlSplitReading(const SqlClient& client, SqlReading reading);
    virtual ~SqlSplitReading() = default;
    virtual std::unique_ptr<SqlSplitReading> clone() const = 0;

    // Reads the text from pos on; stops where more text is needed, at a failure, or after a
    // statement that set the reading (readingSet; forkAsked when to a value not known), so that
    // the splits under several readings meet there.
    void run(QStringView text, bool atEnd);
    // After run(text, true): what follows the last terminator.
    void finish(QStringView text);
    // The line of a point at or after pos in the splitter's text.
    int lineAt(QStringView text, qsizetype at) const;
    // Where the text this split still needs begins; shift: the text lost what came before.
    qsizetype keepFrom() const;
    void shift(qsizetype by);

    SqlLexer& lexer() { return m_lexer; }
    // Whether two splits are at the same point in the same state, so that one of them is enough.
    bool sameAs(const SqlSplitReading& other) const;

    qsizetype pos = 0; // in the splitter's text
    QList<SqlStatement> out;
    QString failure;
    int failureLine = 0;
    bool readingSet = false;
    bool forkAsked = false;
    const SqlLostBreaks* lost = nullptr; // the splitter's: breaks the client's reading took out

protected:
    SqlSplitReading(const SqlSplitReading&) = default;

    // What a hook did with the text at pos: not its own, needs more text to tell, or took it (pos
    // past it, or the split failed).
    enum class Hook { No, More, Took };

    // --- The client's hooks ---
    // At the start of a statement (nothing of one gathered yet): a line the client reads itself.
    virtual Hook lineCommand(QStringView /*text*/, bool /*atEnd*/) { return Hook::No; }
    // At the start of a line, blanks before it aside.
    virtual Hook lineStart(QStringView /*text*/, bool /*atEnd*/) { return Hook::No; }
    // A character the client passes over before a statement begins that the server would not
    // take as a blank; afterComments: comments alone came since the statement before.
    virtual bool skipsBeforeStatement(char16_t /*c*/, bool /*afterComments*/) const { return false; }
    // Every token, before it is taken into the statement.
    virtual void token(const SqlToken& /*t*/, qsizetype /*from*/) {}
    // Every token once taken, its line breaks counted (feed: a line feed among them); false
    // when the split failed there.
    virtual bool taken(const SqlToken& /*t*/, bool /*feed*/) { return true; }
    // Whether the client sends the comments inside a statement; else they are taken out.
    virtual bool sendsComments() const { return false; }
    // A comment taken out of the statement; false when the split failed.
    virtual bool commentTakenOut(const SqlToken& /*t*/, QStringView /*s*/) { return true; }
    // A word of the statement (not a number glued to a name), before it is taken as written: the
    // client counts it among the statement's words (addWord()) or not; false when the split
    // failed.
    virtual bool word(QStringView w, qsizetype from) {
        addWord(w, from);
        return true;
    }
    // A backslash outside texts (a client's command): kept as written, or the split fails.
    virtual bool backslash(QStringView s, qsizetype from);
    // A quoted name; false when the split failed.
    virtual bool name(QStringView /*s*/) { return true; }
    // Whether the terminator ending at to ends the statement (false: it stays in it, or the split
    // failed).
    virtual bool ends(qsizetype /*to*/) { return true; }
    // The statement ended at its terminator, which ends at to.
    virtual void ended(qsizetype /*to*/) {}
    // The statement as sent, from its text without blanks around it.
    virtual QStringView sent(QStringView trimmed) const { return trimmed; }
    // The client's unit of the statement just ended (SqlStatement::unit).
    virtual int unit() { return ++m_unit; }
    // What the statement does to the reading of texts (words: its first two, where the client
    // reads them; mention: it names a setting of the reading).
    virtual SqlReadingChange readingChange(const QString& text, const QStringList& words, bool mention);
    // The end of the script with a statement under way (blank: nothing but blanks and comments):
    // false when the client ends it otherwise than as a statement, or the split failed.
    virtual bool endsScript(bool /*blank*/) { return true; }
    // The statement's state goes back to nothing.
    virtual void resetStatement() {}
    // Whether the client's state is the same as the other's (of the same class).
    virtual bool sameClientState(const SqlSplitReading& /*other*/) const { return true; }
    // Where the text the client still needs begins (-1: none); the text lost what came before.
    virtual qsizetype clientKeepFrom() const { return -1; }
    virtual void clientShift(qsizetype /*by*/) {}

    // --- What the hooks use ---
    void fail(const QString& why, int line);
    // Where the line from pos on ends (its line feed, or the script's end); -1 while more text
    // must tell.
    qsizetype lineEnd(QStringView text, bool atEnd) const {
        const qsizetype feed = text.indexOf(u'\n', pos);
        return feed >= 0 ? feed : atEnd ? text.size() : -1;
    }
    // Past text up to end, a line of the client's own: its lines counted.
    void takeLine(QStringView text, qsizetype end);
    void countLines(QStringView s);
    void flushRun(qsizetype to);
    void end();
    bool empty() const { return m_text.isEmpty() && m_runFrom < 0; }
    void addWord(QStringView w, qsizetype from);
    QStringList firstWords(int n) const;
    QString lastWord() const;
    // Whether the statement defines a routine, trigger or package (its first word one of openers)
    // whose body is still open: the client would cut it at the body's first ';'.
    bool routineBodyCut(std::initializer_list<const char*> openers) const;
    // An INSERT's texts are data: it sets the reading only through a word that names a setting.
    static bool dataOnly(const QStringList& words, bool mention) { return words.value(0) == u"INSERT" && !mention; }
    // Text passed over inside the statement: it comes after it (before one, at once).
    void passOver(const QString& text);
    // The statement under way is passed over whole, not sent.
    void passOverStatement();

    const SqlClient* m_client;
    SqlLexer m_lexer;
    QStringView m_buf;        // the splitter's text, as run last saw it
    QString m_text;           // the statement so far, but for the run below
    qsizetype m_runFrom = -1; // in m_buf: tokens taken as written, not yet in m_text
    int m_startLine = 0;
    int m_line = 1;
    char16_t m_last = '\n'; // the character before pos
    bool m_lineStart = true; // nothing but blanks since the line began
    int m_wordCount = 0;
    int m_paren = 0; // parentheses open in the statement
    int m_unit = 0;

private:
    void take(const SqlToken& t, QStringView text, qsizetype from);
    bool skipPlain(QStringView text);
    void append(QStringView s);
    void written(qsizetype from);
    QString wordAt(qsizetype from, qsizetype size) const;
    void addLines(QStringView s, int breaks);
    void reset();

    QHash<QString, SqlReading> m_vars;
    QList<SqlStatement> m_passed;
    static constexpr int MaxWords = 8;
    qsizetype m_wordsAt[MaxWords] = {}; // the statement's first words, in m_text (see wordAt())
    qsizetype m_wordSizes[MaxWords] = {};
    qsizetype m_lastWordFrom = -1; // in m_text
    qsizetype m_lastWordTo = -1;
    bool m_mention = false;  // a word that names a setting of the reading
    bool m_afterEnd = true; // nothing but blanks since the statement before ended
};

// The split's clone() for a client's subclass.
template <class T> class SqlSplitOf : public SqlSplitReading {
public:
    using SqlSplitReading::SqlSplitReading;
    std::unique_ptr<SqlSplitReading> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};
