#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

// The Firebird client library on the attachment that Qt's driver opened, where Qt's driver gives
// one transaction a connection: several transactions on the one attachment, a statement prepared
// in one and run in another, as isql works. Texts go as the connection's UTF-8.
class FirebirdServer {
public:
    using Handle = unsigned int; // the library's handles

    struct Result {
        bool ok = true;
        QString message; // the library's lines joined with " - ", as Qt's driver joins them
        int code = 0;    // the SQL code
    };

    // A statement's kind as the server tells it.
    enum class Type {
        Unknown = 0,
        Select = 1,
        Insert = 2,
        Update = 3,
        Delete = 4,
        Definition = 5,
        GetSegment = 6,
        PutSegment = 7,
        ExecProcedure = 8,
        StartTransaction = 9,
        Commit = 10,
        Rollback = 11,
        SelectForUpdate = 12,
        SetGenerator = 13,
        Savepoint = 14,
    };

    // A value for a parameter: a text goes as the parameter's type takes it (a blob written
    // first where the parameter is one), an integer as a 64-bit one.
    struct Value {
        enum class Kind { Null, Text, Integer };
        Kind kind = Kind::Null;
        QByteArrayView text;
        qint64 integer = 0;
    };

    // Prepared once, run in any transaction; freed with it.
    class Statement {
    public:
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

    private:
        friend class FirebirdServer;
        Statement();
        class Data;
        std::unique_ptr<Data> d;
    };

    // Null when the connection is not Firebird's, or not open.
    static std::unique_ptr<FirebirdServer> of(const QSqlDatabase& db);
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // A transaction with the server's default parameters, or read committed without record
    // versions (isql's for its definitions).
    Result start(Handle* transaction, bool readCommitted = false);
    // The handle is 0 afterwards when it succeeded.
    Result commit(Handle* transaction);
    Result rollback(Handle* transaction);
    // A statement run once as it is: SET TRANSACTION with *transaction 0 starts one.
    Result executeImmediate(Handle* transaction, const QByteArray& sql);

    // Prepared in the transaction (its metadata as that one sees it), to run in any. Null on
    // failure, with the server's message in r.
    std::unique_ptr<Statement> prepare(Handle* transaction, const QByteArray& sql, Result* r);
    static Type typeOf(const Statement& statement);
    static int parameters(const Statement& statement);
    // Runs it: rows it gives are fetched to their end, as a client that shows them does. A
    // COMMIT or ROLLBACK ends the transaction it runs in (the handle 0 afterwards).
    Result run(Statement& statement, Handle* transaction, const std::vector<Value>& values = {});

    // Whether the attachment still answers.
    bool alive();

private:
    explicit FirebirdServer(Handle attachment) : m_db(attachment) {}
    Handle m_db;
};
