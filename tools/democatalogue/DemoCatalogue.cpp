/*
 * Builds a synthetic parts catalogue as an SQLite database, together with the data-source file
 * that points to it. write() fills a temporary file inside one transaction, tables first, then the
 * rows of Generator, then the indexes, and renames it into place when all of that succeeded.
 * Generator's steps share id counters and pools of ids: the vehicles, suppliers, generic articles
 * and key values made by the early steps are what article() later links to, so their order
 * matters. Choices are computed from ids by a hash and by remainders, not by a random generator,
 * so the same article count gives the same rows. writeSmall() chains write() and writeDsn(), and
 * connectionString() reads such a data-source file back.
 */
#include "DemoCatalogue.h"
#include "DemoCatalogueSchema.h"
#include "DemoPictures.h"

#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CountryBits.h"
#include "platform/AnsiCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace DemoCatalogue {

namespace {

using namespace Ids;

// ---------------------------------------------------------------------------------------------
// Values and the writer.

struct V {
    // Tells which member counts: i for Int, b for Text (as UTF-8) and Blob, neither for Null.
    enum Kind { Null, Int, Text, Blob } kind = Null;
    qint64 i = 0;
    QByteArray b;
};
V null() {
    return {};
}
V num(qint64 i) {
    return {V::Int, i, {}};
}
// An empty string is stored as empty text, not as NULL. Where a value is absent the callers choose
// null() themselves, as suppliers() does for a missing brand.
V txt(const QString& s) {
    return {V::Text, 0, s.toUtf8()};
}
V blob(const QByteArray& b) {
    return {V::Blob, 0, b};
}
// Ids handed out here start at 1, so 0 is free to mean "no key" and becomes NULL in the table.
V numOrNull(qint64 i) {
    return i ? num(i) : null();
}

// Owns the connection and one prepared INSERT per table name. Errors leave as std::runtime_error,
// which write() catches to drop the unfinished file.
class Db {
public:
    explicit Db(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            fail("cannot create the file");
    }
    // The statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones. A statement whose prepare failed is null, which sqlite3_finalize accepts.
    ~Db() {
        for (auto& [name, stmt] : m_insert)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    void exec(const std::string& sql) {
        char* msg = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            // The message was allocated by SQLite and belongs to the caller, so it is copied and
            // freed before the throw.
            const std::string m = msg ? msg : "";
            sqlite3_free(msg);
            throw std::runtime_error(m + " in: " + sql);
        }
    }
    // Values are matched to the columns by position, as the INSERT names no columns: their order
    // and number must follow the table's definition. The first call for a table fixes the number
    // of placeholders. A later call with fewer values would silently reuse the old ones, since a
    // reset keeps the bindings.
    void insert(const char* table, std::initializer_list<V> values) {
        // A reference into the map, so the prepare below fills the cache entry itself. References
        // into a std::map stay valid when other tables are added.
        sqlite3_stmt*& stmt = m_insert[table];
        if (!stmt) {
            std::string sql = std::string("INSERT INTO ") + table + " VALUES (";
            // Three values give "VALUES (?,?,?)".
            for (size_t k = 0; k < values.size(); ++k)
                sql += k ? ",?" : "?";
            sql += ")";
            if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
                fail(sql);
        }
        // SQLite numbers its parameters from 1.
        int k = 1;
        for (const V& v : values) {
            switch (v.kind) {
            case V::Null:
                sqlite3_bind_null(stmt, k);
                break;
            case V::Int:
                sqlite3_bind_int64(stmt, k, v.i);
                break;
            case V::Text:
                // SQLITE_TRANSIENT makes SQLite copy the bytes. The bindings outlive this call and
                // the temporary values do not, so a statement that kept the pointers would hold
                // dangling ones.
                sqlite3_bind_text(stmt, k, v.b.constData(), int(v.b.size()), SQLITE_TRANSIENT);
                break;
            case V::Blob:
                sqlite3_bind_blob(stmt, k, v.b.constData(), int(v.b.size()), SQLITE_TRANSIENT);
                break;
            }
            ++k;
        }
        // An INSERT returns no rows, so anything but SQLITE_DONE is a failure, a broken constraint
        // for instance.
        if (sqlite3_step(stmt) != SQLITE_DONE)
            fail(table);
        // Without the reset the next bind on this cached statement would be refused.
        sqlite3_reset(stmt);
    }

private:
    // Reads the connection's last error, so it has to be called before any other SQLite call on
    // m_db replaces that text.
    [[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + sqlite3_errmsg(m_db)); }
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_insert;
};

// ---------------------------------------------------------------------------------------------
// Deterministic choices.

quint64 mix(quint64 x) {
    // Unsigned arithmetic wraps by definition, which the hash relies on. The shifts carry high
    // bits down into the low ones, so neighbouring ids give unrelated remainders in pick().
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}
// A repeatable choice from 0 to range - 1; range must not be 0. The salt separates the choices
// made for one id, so each question about a row uses its own salt. Changing a salt changes the
// generated data.
quint64 pick(qint64 id, int salt, quint64 range) {
    return mix(quint64(id) * 1315423911ULL + quint64(salt)) % range;
}

// The search form of a number: upper case, with only 0-9 and A-Z kept. "0 986 400 004" becomes
// "0986400004" and AB'12;"X" 7 becomes "AB12X7"; Cyrillic letters are dropped.
QString normalised(const QString& number) {
    QString out;
    for (QChar c : number) {
        const QChar u = c.toUpper();
        if ((u >= QLatin1Char('0') && u <= QLatin1Char('9')) || (u >= QLatin1Char('A') && u <= QLatin1Char('Z')))
            out += u;
    }
    return out;
}

// Single countries and country groups stand side by side in these lists. EuropeOnly and CisOnly
// share no entry and together make up AllCountries, so a pair of rows using them covers each
// country once.
const QList<int> AllCountries = {Germany, Russia, Ukraine, Poland, Greece, GroupEurope, GroupCis};
const QList<int> EuropeOnly = {Germany, Poland, Greece, GroupEurope};
const QList<int> CisOnly = {Russia, Ukraine, GroupCis};
// Leaves out Russia alone: the CIS group is still in the list.
const QList<int> NotRussia = {Germany, Ukraine, Poland, Greece, GroupEurope, GroupCis};
const QList<int> GermanyOnly = {Germany, GroupEurope};

// An empty list still gives a text. A row with no country information at all takes null() instead,
// and the two are different cases for a reader.
V ctm(const QList<int>& ids) {
    return txt(CountryBits::make(ids, CountryBitsLength));
}
V ctmAll() {
    return ctm(AllCountries);
}

// A text in the languages (German, English, Russian, Greek); an empty entry means no text in
// that language, as the catalogue often lacks one.
struct Texts {
    QString de, en, ru, el;
};

// Holds what one step leaves for the next: suppliers() sets m_suppliers, vehicles() fills
// m_typeIds, tree() fills m_gaIds and m_gaDes, criteria() fills m_additionalNames and the m_kv
// ids. article() picks from all of them, and an empty pool would give pick() a range of 0.
class Generator {
public:
    // Zero or a negative count is raised to one article. The Db is held by reference and must
    // outlive the generator.
    Generator(Db& db, int articles) : m_db(db), m_articles(qMax(1, articles)) {}
    void run();

private:
    int designation(const Texts& t);
    int text(const QString& s);
    int countryDesignation(const QString& en, const QString& ru, const V& bits, int id = 0);
    void localisation();
    void vehicles();
    void suppliers();
    void tree();
    void criteria();
    void articles();
    void graphics();
    void article(int id);

    Db& m_db;
    int m_articles;
    // The counters run across all steps and start at 1. An extra designation or text in an early
    // step therefore shifts the ids of the later ones.
    int m_nextDes = 1;
    int m_nextTex = 1;
    int m_nextCds = 1;
    int m_nextLa = 1;
    int m_nextGra = 1;
    int m_suppliers = 0;
    QList<int> m_typeIds;
    QList<int> m_gaIds;
    QHash<int, int> m_gaDes;      // GA_ID -> GA_DES_ID
    QList<int> m_additionalNames; // ART_DES_ID pool
    // Designation ids used as key values. They are 0 until criteria() has run.
    int m_kvFront = 0, m_kvRear = 0, m_kvNormal = 0, m_kvDiscontinued = 0, m_kvPiece = 0, m_kvPack = 0;
    int m_kvQualityOe = 0;
};

// Makes a new row on each call, even for a string stored before; equal texts get different ids.
int Generator::text(const QString& s) {
    const int id = m_nextTex++;
    m_db.insert("TOF_DES_TEXTS", {num(id), txt(s)});
    return id;
}

// One id for the designation and one row per language that has a text. With an empty Greek text
// three rows are written, and a reader asking for Greek finds none.
int Generator::designation(const Texts& t) {
    const int id = m_nextDes++;
    const std::pair<int, const QString*> langs[] = {
        {German, &t.de}, {English, &t.en}, {Russian, &t.ru}, {Greek, &t.el}};
    for (const auto& [lng, s] : langs) {
        if (!s->isEmpty())
            m_db.insert("TOF_DESIGNATIONS", {num(id), num(lng), num(text(*s))});
    }
    return id;
}

// Without an id it starts a new designation; with one it adds another set of names to an existing
// designation, meant for other countries. German and English both take the English name, and
// Russian falls back to it when ru is empty, so there are three rows per call.
int Generator::countryDesignation(const QString& en, const QString& ru, const V& bits, int id) {
    if (!id)
        id = m_nextCds++;
    m_db.insert("TOF_COUNTRY_DESIGNATIONS", {num(id), num(German), num(text(en)), bits});
    m_db.insert("TOF_COUNTRY_DESIGNATIONS", {num(id), num(English), num(text(en)), bits});
    m_db.insert("TOF_COUNTRY_DESIGNATIONS", {num(id), num(Russian), num(text(ru.isEmpty() ? en : ru)), bits});
    return id;
}

void Generator::localisation() {
    m_db.insert("TOF_USER_SETTINGS", {num(Russian), num(Russia)});
    struct L {
        int id;
        Texts name;
        const char* codePage;
        QString ukrainian;
    };
    // clang-format off
    const L langs[] = {
        {German, {"Deutsch", "German", "Немецкий", "Γερμανικά"}, "1252", "Німецька"},
        {English, {"Englisch", "English", "Английский", "Αγγλικά"}, "1252", "Англійська"},
        {Greek, {"Griechisch", "Greek", "Греческий", "Ελληνικά"}, "1253", "Грецька"},
        {Russian, {"Russisch", "Russian", "Русский", "Ρωσικά"}, "1251", "Російська"},
        // Blanks around the code page are how the catalogue stores some; readers trim.
        {Ukrainian, {"Ukrainisch", "Ukrainian", "Украинский", ""}, " 1251 ", "Українська"},
    };
    // clang-format on
    for (const L& l : langs) {
        // Texts has no Ukrainian member, so that name is added by hand under the same designation
        // id.
        const int des = designation(l.name);
        m_db.insert("TOF_DESIGNATIONS", {num(des), num(Ukrainian), num(text(l.ukrainian))});
        m_db.insert("TOF_LANGUAGES", {num(l.id), num(des), txt(QString::fromUtf8(l.codePage))});
    }
    struct C {
        int id;
        Texts name;
        const char* currency;
    };
    // clang-format off
    const C countries[] = {
        {Germany, {"Deutschland", "Germany", "Германия", "Γερμανία"}, "EUR"},
        {Russia, {"Russland", "Russia", "Россия", "Ρωσία"}, "RUB"},
        {Ukraine, {"Ukraine", "Ukraine", "Украина", "Ουκρανία"}, "UAH"},
        {Poland, {"Polen", "Poland", "Польша", "Πολωνία"}, "PLN"},
        {Greece, {"Griechenland", "Greece", "Греция", "Ελλάδα"}, "EUR"},
        {GroupEurope, {"Europa", "Europe", "Европа", "Ευρώπη"}, nullptr},
        {GroupCis, {"GUS", "CIS", "СНГ", ""}, nullptr},
    };
    // clang-format on
    for (const C& c : countries)
        m_db.insert("TOF_COUNTRIES",
                    {num(c.id), num(designation(c.name)), c.currency ? txt(QString::fromLatin1(c.currency)) : null()});
}

// Creates the key-value designations first, then goes down from maker to model to type. modId,
// typId and engId run on across makers and are not restarted, so the ids are unique in the whole
// catalogue.
void Generator::vehicles() {
    // Key values of the types: two or three of each kind.
    const int body[] = {designation({"Schrägheck", "Hatchback", "Хэтчбек", "Hatchback"}),
                        designation({"Stufenheck", "Saloon", "Седан", ""}),
                        designation({"Kombi", "Estate", "Универсал", ""})};
    const int fuel[] = {designation({"Benzin", "Petrol", "Бензин", "Βενζίνη"}),
                        designation({"Diesel", "Diesel", "Дизель", "Ντίζελ"})};
    const int engine[] = {designation({"Ottomotor", "Spark-ignition engine", "Бензиновый двигатель", ""}),
                          designation({"Dieselmotor", "Diesel engine", "Дизельный двигатель", ""})};
    const int drive[] = {designation({"Frontantrieb", "Front-wheel drive", "Передний привод", ""}),
                         designation({"Allradantrieb", "All-wheel drive", "Полный привод", ""})};
    const int brakeType[] = {designation({"Scheibe/Trommel", "Disc/Drum", "Диск/барабан", ""}),
                             designation({"Scheibe", "Disc", "Дисковые", ""})};
    const int brakeSyst = designation({"Hydraulisch", "Hydraulic", "Гидравлическая", ""});
    const int abs = designation({"mit ABS", "with ABS", "с ABS", ""});
    const int asr = designation({"ohne ASR", "without ASR", "без ASR", ""});
    const int voltage = designation({"12 V", "12 V", "12 В", ""});
    const int catalyst = designation({"geregelter Katalysator", "with closed-loop catalyst", "с катализатором", ""});
    const int axle = designation({"Starrachse", "Rigid axle", "Неразрезной мост", ""});
    const int trans = designation({"Schaltgetriebe", "Manual transmission", "Механическая КПП", ""});
    const int fuelSupply = designation({"Einspritzung", "Injection", "Впрыск", ""});
    const int modelKv[] = {designation({"Fließheck", "Hatchback", "Хэтчбек", ""}),
                           designation({"Pritsche/Fahrgestell", "Platform/Chassis", "Платформа/шасси", ""})};

    // clang-format off
    struct M { const char* brand; bool pc, cv; QList<int> pcCountries; bool pcNull; QList<QPair<QString, QString>> models; };
    // An empty second name means the Russian text falls back to the first. The entry with a null
    // brand gives a maker whose name is NULL, and pcNull stores NULL where the others have a text
    // of country bits.
    const QList<M> makers = {
        {"VW", true, true, AllCountries, false, {{"GOLF IV (1J1)", "ГОЛЬФ IV (1J1)"}, {"PASSAT (3B2)", ""}, {"TRANSPORTER IV (70XA)", ""}}},
        {"LADA", true, false, CisOnly, false, {{"2107", "2107 седан"}, {"NIVA (2121)", "НИВА (2121)"}, {"SAMARA (2108)", "САМАРА (2108)"}}},
        {"MERCEDES-BENZ", true, true, AllCountries, false, {{"C-CLASS (W203)", ""}, {"E-CLASS (W211)", ""}, {"SPRINTER 3-t (906)", ""}}},
        {"RENAULT", true, true, AllCountries, false, {{"LOGAN I (LS_)", "ЛОГАН I"}, {"MEGANE II (BM0/1_)", ""}, {"MASTER II (FD)", ""}}},
        {nullptr, true, false, EuropeOnly, false, {{"MODEL \"X\"; SPECIAL", ""}, {"MODEL D'OR", ""}, {"MODEL Y", ""}}},
        {"MAN", false, true, {}, true, {{"TGA", ""}, {"TGL", ""}, {"TGX", ""}}},
    };
    // clang-format on
    const int targetTypes = qMax(54, m_articles / 50);
    const int extraMakers = m_articles / 100000;
    // Three types per model are made below, hence the factor 3. With few articles 54 / (3 * 6)
    // gives 3 models, the ones listed above. With 10000 articles the target is 200 types, 200 / 18
    // gives 11 models per maker and so 198 types.
    const int modelsPerMaker = qMax(3, targetTypes / (3 * (int(makers.size()) + extraMakers)));
    int modId = 1, typId = FirstTypeId, engId = 1;
    const int makerCount = int(makers.size()) + extraMakers;
    for (int mfa = 1; mfa <= makerCount; ++mfa) {
        // Makers past the table have no entry and m is null, so each use of m below needs its
        // fallback. These makers all have cars, and those with an even id commercial vehicles too.
        const M* m = mfa <= makers.size() ? &makers[mfa - 1] : nullptr;
        const bool pc = m ? m->pc : true, cv = m ? m->cv : (mfa % 2 == 0);
        const QString brand =
            m ? (m->brand ? QString::fromUtf8(m->brand) : QString()) : QStringLiteral("MAKER %1").arg(mfa);
        V pcBits = m ? (m->pcNull ? null() : ctm(m->pcCountries)) : ctmAll();
        m_db.insert("TOF_MANUFACTURERS", {num(mfa), brand.isEmpty() ? null() : txt(brand), num(pc), num(cv), pcBits,
                                          cv ? ctmAll() : null()});
        // OE brands are brands too, above the part brands' ids.
        m_db.insert("TOF_BRANDS", {num(1000 + mfa), brand.isEmpty() ? null() : txt(brand)});
        for (int k = 0; k < modelsPerMaker; ++k, ++modId) {
            // A listed maker with both kinds has its third model as the commercial one; a maker
            // without cars has only commercial models. For a generated maker with commercial
            // vehicles it is every third model.
            const bool commercial = m ? (k == 2 && cv) || !pc : (cv && k % 3 == 2);
            // Models beyond the listed three get a built name, "VW MODEL 4" for k = 3.
            QString name =
                m && k < m->models.size() ? m->models[k].first : QStringLiteral("%1 MODEL %2").arg(brand).arg(k + 1);
            QString ru = m && k < m->models.size() ? m->models[k].second : QString();
            int cds;
            if (modId == ModelCountryName) {
                // Known under another name in Russia and the CIS.
                cds = countryDesignation(name, name, ctm(NotRussia));
                // Passing cds puts these names under the id made by the call above, so the model
                // has one designation with names that differ by country.
                countryDesignation(ru, ru, ctm(CisOnly), cds);
            } else {
                cds = countryDesignation(name, ru, ctmAll());
            }
            // Year and month in one number: 198001 plus up to 29 years and 11 months. Picks of 19
            // and 5 give 198001 + 1900 + 5 = 199906.
            const int start = 198001 + 100 * int(pick(modId, 1, 30)) + int(pick(modId, 2, 12));
            const V end = pick(modId, 3, 3) == 0 ? null() : num(start + 500 + int(pick(modId, 4, 6)));
            // A model carries country bits for cars or for commercial vehicles, and NULL in the
            // column of the other kind.
            V pcCtm = commercial ? null() : (m && m->pcNull ? null() : (m ? ctm(m->pcCountries) : ctmAll()));
            m_db.insert("TOF_MODELS", {num(modId), num(mfa), num(cds), num(start), end, num(!commercial),
                                       num(commercial), pcCtm, commercial ? ctmAll() : null()});
            const char* const engines[] = {"1.4 16V", "1.6", "1.9 TDI", "2.0 CDI", "1.5 dCi", "2.5 D"};
            // The type and engine counters advance together, so each type has an engine of its
            // own.
            for (int t = 0; t < 3; ++t, ++typId, ++engId) {
                const bool diesel = pick(typId, 5, 2) == 1;
                const QString tname = QString::fromLatin1(engines[pick(typId, 6, 6)]);
                const int tcds = countryDesignation(tname, QString(), ctmAll());
                const int mmt = countryDesignation(name + QLatin1Char(' ') + tname, QString(), ctmAll());
                // From 40 to 159. The column after it holds kw * 136 / 100 in whole numbers: 75
                // gives 102.
                const int kw = 40 + int(pick(typId, 7, 120));
                // The types of a model start one year apart, as adding 100 moves the year and
                // leaves the month.
                const int tstart = start + 100 * t;
                const V tend = pick(typId, 8, 4) == 0 ? null() : num(tstart + 400);
                // Types of a maker limited to the CIS keep that limit. Of the others about one in
                // ten is limited to Europe, so a type can be missing in a country where its model
                // is present.
                V typCtm = ctmAll();
                if (m && m->pcCountries == CisOnly)
                    typCtm = ctm(CisOnly);
                else if (pick(typId, 9, 10) == 0)
                    typCtm = ctm(EuropeOnly);
                // Commercial types have no body key; the 0 becomes NULL in the row.
                const int bodyKv = commercial ? 0 : body[pick(typId, 10, 3)];
                // clang-format off
                m_db.insert("TOF_TYPES", {num(typId), num(modId), num(tcds), num(mmt), num(t + 1), num(tstart), tend,
                    num(kw), num(kw * 136 / 100), num(1200 + 100 * int(pick(typId, 11, 15))), num(4), num(diesel ? 8 : 16),
                    commercial ? num(2) : num(5), num(40 + int(pick(typId, 12, 40))), commercial ? num(3500) : null(),
                    num(voltage), num(abs), num(asr), num(engine[diesel]), num(brakeType[pick(typId, 13, 2)]),
                    num(brakeSyst), num(fuel[diesel]), diesel ? null() : num(catalyst), commercial ? num(axle) : null(),
                    num(drive[pick(typId, 14, 2)]), num(trans), num(fuelSupply), numOrNull(bodyKv),
                    num(modelKv[commercial]), typCtm, typId == FirstTypeId + 1 ? ctm(GermanyOnly) : typCtm});
                // clang-format on
                m_typeIds << typId;
                // The letter follows the fuel and the digits the id: the first engine is 1007,
                // with D for diesel or B for petrol in front.
                m_db.insert("TOF_ENGINES", {num(engId),
                                            txt((diesel ? QStringLiteral("D") : QStringLiteral("B")) +
                                                QString::number(1000 + engId * 7)),
                                            ctmAll()});
                m_db.insert("TOF_LINK_TYP_ENG", {num(typId), num(engId), ctmAll()});
                // Number kind 1 goes to even type ids and kind 2 to multiples of 3. A type
                // therefore has both, one or neither; an id divisible by 6 has both.
                if (typId % 2 == 0)
                    m_db.insert(
                        "TOF_TYPE_NUMBERS",
                        {num(typId), num(1), txt(QStringLiteral("0603%1").arg(typId % 1000, 3, 10, QLatin1Char('0')))});
                if (typId % 3 == 0)
                    m_db.insert("TOF_TYPE_NUMBERS",
                                {num(typId), num(2), txt(QStringLiteral("MVW%1").arg(typId, 5, 10, QLatin1Char('0')))});
                // Type 20 gets the plate "20AB0" here and, being a multiple of 5 as well, "XZ20K"
                // below: a type can have several plates.
                if (typId % 4 == 0)
                    m_db.insert(
                        "TOF_NUMBERPLATES_NL",
                        {num(typId),
                         txt(QStringLiteral("%1AB%2").arg(typId % 100, 2, 10, QLatin1Char('0')).arg(typId % 10))});
                if (typId % 5 == 0)
                    m_db.insert("TOF_NUMBERPLATES_NL", {num(typId), txt(QStringLiteral("XZ%1K").arg(typId % 1000))});
                if (typId == FirstTypeId)
                    m_db.insert("TOF_NUMBERPLATES_NL", {num(typId), txt(QStringLiteral("-NO-PASS"))});
            }
        }
    }
}

void Generator::suppliers() {
    // clang-format off
    const QList<QString> names = {
        QStringLiteral("BOSCH"), QStringLiteral("ATE"), QStringLiteral("TRW"), QStringLiteral("H&R"), QStringLiteral("MEYLE"),
        QStringLiteral("АвтоДеталь"), QStringLiteral("LEMFÖRDER"), QString(), QStringLiteral("D'OR \"MAX\"; LTD"),
    };
    // clang-format on
    m_suppliers = int(names.size()) + m_articles / 20000;
    // The nine listed names come first, then one more supplier for each 20000 articles. Number 8
    // in the list has no name: its brand is NULL and its address is written for "Unknown".
    for (int sup = 1; sup <= m_suppliers; ++sup) {
        const QString brand = sup <= names.size() ? names[sup - 1] : QStringLiteral("SUPPLIER %1").arg(sup);
        const V b = brand.isEmpty() ? null() : txt(brand);
        m_db.insert("TOF_SUPPLIERS", {num(sup), b});
        // The brand has the supplier's own id, so article() can use sup as the brand id in its
        // lookup rows.
        m_db.insert("TOF_BRANDS", {num(sup), b});
        // The letter ß does not exist in code page 1251, so this street can't be written there
        // unchanged.
        const QString street = sup == SupplierNot1251 ? QStringLiteral("Hauptstraße %1").arg(sup)
                                                      : QStringLiteral("Main street %1").arg(sup);
        // Supplier 2 gets two general addresses, which differ in the second name line. A join on
        // the supplier alone returns it twice.
        const int general = sup == 2 ? 2 : 1;
        for (int g = 0; g < general; ++g) {
            m_db.insert("TOF_SUPPLIER_ADDRESSES",
                        {num(sup), null(),
                         txt(brand.isEmpty() ? QStringLiteral("Unknown") : brand + QStringLiteral(" GmbH")),
                         g ? txt(QStringLiteral("Branch office")) : null(), txt(street), null(),
                         txt(QStringLiteral("PO Box %1").arg(100 + sup)),
                         txt(QStringLiteral("%1").arg(10000 + sup * 37)), txt(QStringLiteral("%1").arg(20000 + sup)),
                         txt(sup == SupplierCyrillic ? QStringLiteral("Москва") : QStringLiteral("Stuttgart")), null(),
                         txt(QStringLiteral("+49 711 %1").arg(400000 + sup)),
                         txt(QStringLiteral("+49 711 %1").arg(500000 + sup)),
                         txt(QStringLiteral("info@supplier%1.example").arg(sup)),
                         txt(QStringLiteral("www.supplier%1.example").arg(sup))});
        }
        // The first supplier has an address for Russia beside its general one, whose country is
        // NULL.
        if (sup == 1)
            m_db.insert("TOF_SUPPLIER_ADDRESSES",
                        {num(sup), num(Russia), txt(QStringLiteral("БОШ Россия")), null(),
                         txt(QStringLiteral("ул. Тверская 1")), null(), null(), txt(QStringLiteral("125009")), null(),
                         txt(QStringLiteral("Москва")), null(), txt(QStringLiteral("+7 495 000 00 01")), null(), null(),
                         null()});
    }
}

void Generator::graphics() {
    // Doc types: extensions as the catalogue stores them, one in lower case and one with its dot.
    m_db.insert("TOF_DOC_TYPES", {num(1), txt(QStringLiteral("JPG"))});
    m_db.insert("TOF_DOC_TYPES", {num(2), txt(QStringLiteral("png"))});
    m_db.insert("TOF_DOC_TYPES", {num(3), txt(QStringLiteral(".BMP"))});
    m_db.insert("TOF_DOC_TYPES", {num(4), txt(QStringLiteral("GIF"))});
    m_db.insert("TOF_DOC_TYPES", {num(5), txt(QStringLiteral("PDF"))});
    m_db.insert("TOF_DOC_TYPES", {num(6), null()});
    // Each data table holds 24 pictures; row r has the type (r - 1) % 4 + 1.
    for (int tab = 1; tab <= 3; ++tab) {
        const char* table = tab == 1 ? "TOF_GRA_DATA_1" : tab == 2 ? "TOF_GRA_DATA_2" : "TOF_GRA_DATA_3";
        for (int r = 1; r <= 24; ++r) {
            // With at most 24 rows per table the seeds 101-124, 201-224 and 301-324 do not
            // overlap.
            const QByteArray raw = bmp(8, 6, quint32(tab * 100 + r));
            QByteArray bytes;
            // The order of the formats has to match doc types 1 to 4 above. article() works out a
            // row number from the type and counts on finding that format in it.
            switch ((r - 1) % 4) {
            case 0:
                bytes = encoded(raw, "JPG");
                break;
            case 1:
                bytes = encoded(raw, "PNG");
                break;
            case 2:
                bytes = raw;
                break;
            default:
                bytes = TinyGif;
                break;
            }
            m_db.insert(table, {num(r), blob(bytes)});
        }
    }
    // Needs m_suppliers from suppliers(). Supplier 1 has two logos that differ in language, the
    // others one.
    for (int sup = 1; sup <= m_suppliers; ++sup) {
        if (sup == 1)
            m_db.insert("TOF_SUPPLIER_LOGOS", {num(sup), num(Russian), ctmAll(), blob(bmp(16, 8, 900 + sup))});
        m_db.insert("TOF_SUPPLIER_LOGOS", {num(sup), num(255), ctmAll(), blob(bmp(16, 8, 1000 + sup))});
    }
    m_db.insert("TOF_PARAMETERS",
                {txt(QStringLiteral("GRAPHIC_URL")), txt(QStringLiteral("http://127.0.0.1:18080/graphics"))});
    m_db.insert("TOF_PARAMETERS", {txt(QStringLiteral("GRAPHIC_USER")), txt(QStringLiteral("demo"))});
    m_db.insert("TOF_PARAMETERS", {txt(QStringLiteral("GRAPHIC_PASSWORD")), txt(QStringLiteral("demo"))});
    m_db.insert("TOF_PARAMETERS",
                {txt(QStringLiteral("DOCUMENT_URL")), txt(QStringLiteral("http://127.0.0.1:18080/documents"))});
    m_db.insert("TOF_PARAMETERS", {txt(QStringLiteral("DOCUMENT_USER")), txt(QStringLiteral("demo"))});
    m_db.insert("TOF_PARAMETERS", {txt(QStringLiteral("DOCUMENT_PASSWORD")), txt(QStringLiteral("demo-docs"))});
}

// Fills the generic articles, then the search tree, and finally links the two. m_gaIds and m_gaDes
// are left for article().
void Generator::tree() {
    // clang-format off
    const Texts gaNames[] = {
        {"Bremsbelagsatz, Scheibenbremse", "Brake Pad Set, disc brake", "Комплект тормозных колодок, дисковый тормоз", "Σετ τακάκια"},
        {"Bremsscheibe", "Brake Disc", "Тормозной диск", "Δισκόπλακα"},
        {"Bremssattel", "Brake Caliper", "Тормозной суппорт", ""},
        {"Bremsschlauch", "Brake Hose", "Тормозной шланг", ""},
        {"Ölfilter", "Oil Filter", "Масляный фильтр", "Φίλτρο λαδιού"},
        {"Luftfilter", "Air Filter", "Воздушный фильтр", ""},
        {"Kraftstofffilter", "Fuel filter", "Топливный фильтр", ""},
        {"Zündkerze", "Spark Plug", "Свеча зажигания", ""},
        {"Zahnriemen", "Timing Belt", "Ремень ГРМ", ""},
        {"Wasserpumpe", "Water Pump", "Водяной насос", ""},
        {"Stoßdämpfer", "Shock Absorber", "Амортизатор", ""},
        {"Fahrwerksfeder", "Coil Spring", "Пружина ходовой части", ""},
        {"Lenker, Radaufhängung", "Track Control Arm", "Рычаг независимой подвески колеса", ""},
        {"Trag-/Führungsgelenk", "Ball Joint", "Шаровая опора", ""},
        {"Spurstangenkopf", "Tie Rod End", "Наконечник поперечной рулевой тяги", ""},
        {"Radlagersatz", "Wheel Bearing Kit", "Комплект подшипника ступицы колеса", ""},
        {"Kupplungssatz", "Clutch Kit", "Комплект сцепления", ""},
        {"Generator", "Alternator", "Генератор", ""},
        {"Starter", "Starter", "Стартер", ""},
        {"Wischblatt", "Wiper Blade", "Щетка стеклоочистителя", ""},
    };
    // clang-format on
    const int standard = designation({"Standard", "Standard", "Стандарт", ""});
    const int assembly[] = {designation({"Vorderachse", "Front Axle", "Передний мост", ""}),
                            designation({"Hinterachse", "Rear Axle", "Задний мост", ""}),
                            designation({"Motor", "Engine", "Двигатель", ""})};
    const int intended = designation({"Bremsanlage", "Braking System", "Тормозная система", ""});
    // Twenty named ones plus one for each 2000 articles: 10000 articles give 25. The first twenty
    // must match the length of gaNames.
    const int gaCount = 20 + m_articles / 2000;
    for (int ga = 1; ga <= gaCount; ++ga) {
        const Texts name =
            ga <= 20 ? gaNames[ga - 1]
                     : Texts{QStringLiteral("Artikel %1").arg(ga), QStringLiteral("Generic Article %1").arg(ga),
                             QStringLiteral("Деталь %1").arg(ga), QString()};
        // Kept so that article() can refer to this designation instead of creating the same name
        // again for each article.
        const int des = designation(name);
        m_gaDes.insert(ga, des);
        m_gaIds << ga;
        m_db.insert("TOF_GENERIC_ARTICLES",
                    {num(ga), num(des), num(standard), num(assembly[ga % 3]), ga % 4 == 0 ? null() : num(intended)});
    }
    // Depth 4: three roots, two children each, two grandchildren each, leaves under those.
    // clang-format off
    const Texts roots[] = {{"Bremsanlage", "Brake System", "Тормозная система", "Σύστημα πέδησης"},
                           {"Motor", "Engine", "Двигатель", ""},
                           {"Fahrwerk", "Suspension/Damping", "Подвеска/амортизация", ""}};
    // clang-format on
    int strId = 10001;
    QList<int> leaves;
    // Gives 3 roots, 6 nodes on the second level, 12 on the third and 6 on the fourth, with ids
    // 10001 to 10027. A parent is always inserted before its children, as they need its id.
    for (int r = 0; r < 3; ++r) {
        const int root = strId++;
        m_db.insert("TOF_SEARCH_TREE", {num(root), null(), num(1), num(1), num(designation(roots[r])), num(r + 1)});
        for (int a = 0; a < 2; ++a) {
            const int l2 = strId++;
            m_db.insert("TOF_SEARCH_TREE",
                        {num(l2), num(root), num(1), num(2),
                         num(designation({roots[r].de + QStringLiteral(" %1").arg(a + 1),
                                          roots[r].en + QStringLiteral(" %1").arg(a + 1),
                                          roots[r].ru + QStringLiteral(" %1").arg(a + 1), QString()})),
                         num(a + 1)});
            for (int b = 0; b < 2; ++b) {
                const int l3 = strId++;
                m_db.insert(
                    "TOF_SEARCH_TREE",
                    {num(l3), num(l2), num(1), num(3),
                     num(designation({QStringLiteral("Gruppe %1.%2.%3").arg(r + 1).arg(a + 1).arg(b + 1),
                                      QStringLiteral("Group %1.%2.%3").arg(r + 1).arg(a + 1).arg(b + 1),
                                      QStringLiteral("Группа %1.%2.%3").arg(r + 1).arg(a + 1).arg(b + 1), QString()})),
                     num(b + 1)});
                // The third-level node is listed even when it gets a child below. Articles can
                // therefore hang on an inner node and not just at the ends of the tree; the list
                // has 12 + 6 = 18 entries.
                leaves << l3;
                if (b == 0) {
                    const int l4 = strId++;
                    m_db.insert("TOF_SEARCH_TREE",
                                {num(l4), num(l3), num(1), num(4),
                                 num(designation({QStringLiteral("Teil %1.%2").arg(r + 1).arg(a + 1),
                                                  QStringLiteral("Part %1.%2").arg(r + 1).arg(a + 1),
                                                  QStringLiteral("Деталь %1.%2").arg(r + 1).arg(a + 1), QString()})),
                                 num(1)});
                    leaves << l4;
                }
            }
        }
    }
    // Goes round the 18 entries, so with at least 20 generic articles no entry stays empty. Every
    // fifth has a second place three entries further: number 20 is linked to entries 2 and 5.
    for (int ga : std::as_const(m_gaIds)) {
        m_db.insert("TOF_LINK_GA_STR", {num(leaves[ga % leaves.size()]), num(ga)});
        if (ga % 5 == 0)
            m_db.insert("TOF_LINK_GA_STR", {num(leaves[(ga + 3) % leaves.size()]), num(ga)});
    }
}

// The ids 1 to 5 are fixed because article() uses them as plain numbers. It gives criteria 1 and 4
// a text value and criteria 3 and 5 a designation id from the m_kv members, so the two sides have
// to be changed together.
void Generator::criteria() {
    const int mm = designation({"mm", "mm", "мм", "mm"});
    m_db.insert("TOF_CRITERIA", {num(1), num(designation({"Breite", "Width", "Ширина", ""})),
                                 num(designation({"Breite", "Width", "Шир.", ""})), num(mm), txt(QStringLiteral("N"))});
    m_db.insert("TOF_CRITERIA",
                {num(2), num(designation({"Dicke/Stärke", "Thickness", "Толщина", ""})),
                 num(designation({"Dicke", "Thickn.", "Толщ.", ""})), num(mm), txt(QStringLiteral("N"))});
    m_db.insert("TOF_CRITERIA",
                {num(3), num(designation({"Einbauseite", "Fitting Position", "Сторона установки", ""})),
                 num(designation({"Einbaus.", "Fitt. pos.", "Стор. уст.", ""})), null(), txt(QStringLiteral("K"))});
    m_db.insert("TOF_CRITERIA", {num(4),
                                 num(designation({"Ergänzungsartikel/Ergänzende Info", "Supplementary Article/Info",
                                                  "Дополнительный артикул/Доп. информация", ""})),
                                 num(designation({"Info", "Info", "Инфо", ""})), null(), txt(QStringLiteral("A"))});
    m_db.insert("TOF_CRITERIA", {num(5), num(designation({"Qualität", "Quality", "Качество", ""})),
                                 num(designation({"Qual.", "Qual.", "Кач.", ""})), null(), txt(QStringLiteral("K"))});
    m_kvFront = designation({"Vorderachse", "Front Axle", "передняя ось", "Εμπρός άξονας"});
    m_kvRear = designation({"Hinterachse", "Rear Axle", "задняя ось", ""});
    m_kvQualityOe = designation({"Erstausrüsterqualität", "OE quality", "Качество оригинала", ""});
    m_kvNormal = designation({"Normal", "Normal", "Нормальный", ""});
    m_kvDiscontinued = designation({"Auslaufartikel", "Discontinued", "Снят с производства", ""});
    m_kvPiece = designation({"Stück", "Piece", "Штука", ""});
    m_kvPack = designation({"Packung", "Pack", "Упаковка", ""});
    // Additional names of articles, with the texts that upset delimited output.
    // clang-format off
    const Texts names[] = {
        {"mit Verschleißwarnkontakt", "with wear warning contact", "с контактом индикатора износа", ""},
        {"für Fahrzeuge mit \"Sport\"-Fahrwerk; verstärkt", "for vehicles with \"sport\" suspension; reinforced",
         "для автомобилей со \"спорт\" подвеской; усиленный", ""},
        {"Satz\r\nmit Schrauben", "Set\r\nwith bolts; 'kit' \"A\"", "Комплект\r\nс болтами; 'кит'", ""},
        {"Ø 280 mm", "Ø 280 mm", "Ø 280 мм", "Ø 280 mm"},
        {"D'Artagnan Edition", "D'Artagnan edition", "Издание д'Артаньян", ""},
    };
    // clang-format on
    for (const Texts& t : names)
        m_additionalNames << designation(t);
}

// Writes all rows belonging to one article. Most of them depend on remainders of the id, so the
// cases overlap in a repeatable way, and the named ids add special cases. Linkage and picture ids
// come from running counters, so they also depend on the articles written before.
void Generator::article(int id) {
    // The first 20 articles go round the nine listed suppliers: 9 gets supplier 9, 10 starts again
    // with 1 and 20 gets 2. Later ones are spread over all suppliers.
    const int sup = id <= 20 ? 1 + (id - 1) % 9 : 1 + int(pick(id, 20, quint64(m_suppliers)));
    const int ga = m_gaIds[int(pick(id, 21, quint64(m_gaIds.size())))];
    QString nr;
    // Each supplier keeps to one style of number. Article 1 of supplier 1 is "14.00001", article 2
    // of supplier 2 "GDB2", article 3 of supplier 3 "30-3 A" and article 4 of supplier 4 "0 986
    // 400 004".
    switch (sup % 4) {
    case 0:
        nr = QStringLiteral("0 986 %1 %2")
                 .arg(400 + id / 1000, 3, 10, QLatin1Char('0'))
                 .arg(id % 1000, 3, 10, QLatin1Char('0'));
        break;
    case 1:
        nr = QStringLiteral("%1.%2").arg(13 + sup).arg(id, 5, 10, QLatin1Char('0'));
        break;
    case 2:
        nr = QStringLiteral("GDB%1").arg(id);
        break;
    default:
        nr = QStringLiteral("%1-%2 A").arg(sup * 10).arg(id);
        break;
    }
    if (id == ArticleOddNumber)
        nr = QStringLiteral("AB'12;\"X\" 7");
    // Such an article is stored with a NULL number and gets no lookup row of kind 1, but it can
    // still have the other kinds.
    const bool noNumber = id == ArticleNullNumber;

    QList<int> countries = AllCountries;
    // The first 20 articles are valid everywhere except for the named ids, so they stay
    // predictable. Beyond them 24 is not in Russia and 27 is only in Germany; 38 meets both rules
    // and the first one wins.
    if (id == ArticleNotInRussia || (id > 20 && id % 7 == 3))
        countries = NotRussia;
    else if (id == ArticleOnlyGermany || (id > 20 && id % 11 == 5))
        countries = GermanyOnly;
    const V artCtm = id == ArticleNullBits ? null() : ctm(countries);

    // The indexes 2 and 3 count on the order of the names in criteria(): the one with a line break
    // and the one with Ø. Reordering that list would give these two articles the wrong text.
    int addName = 0;
    if (id == ArticleLineBreakName)
        addName = m_additionalNames[2];
    else if (id == ArticleNot1251Name)
        addName = m_additionalNames[3];
    else if (pick(id, 22, 3) == 0)
        addName = m_additionalNames[int(pick(id, 23, quint64(m_additionalNames.size())))];
    m_db.insert("TOF_ARTICLES",
                {num(id), noNumber ? null() : txt(nr), num(sup), numOrNull(addName), num(m_gaDes[ga]), artCtm});

    // Numbers: own, trade, original, non-original, EAN.
    if (!noNumber)
        m_db.insert("TOF_ART_LOOKUP",
                    {num(id), txt(normalised(nr)), txt(QStringLiteral("1")), num(sup), txt(nr), num(1), ctmAll()});
    // The search form is written out directly here and not made by normalised(): article 6 has
    // "T6" shown as "T-6", and "U6" shown as "U 6" with sort number 2.
    if (id % 3 == 0) {
        m_db.insert("TOF_ART_LOOKUP", {num(id), txt(QStringLiteral("T%1").arg(id)), txt(QStringLiteral("2")), num(sup),
                                       txt(QStringLiteral("T-%1").arg(id)), num(1), ctmAll()});
        if (id % 6 == 0)
            m_db.insert("TOF_ART_LOOKUP", {num(id), txt(QStringLiteral("U%1").arg(id)), txt(QStringLiteral("2")),
                                           num(sup), txt(QStringLiteral("U %1").arg(id)), num(2), ctmAll()});
    }
    // Article 2 gets "1J0 698 102 C", stored for searching as "1J0698102C". The brand ids from
    // 1001 are the vehicle makers' brands written by vehicles(), which makes at least six of them.
    if (id % 2 == 0) {
        const QString oe = QStringLiteral("1J0 698 %1 %2").arg(100 + id % 900).arg(QChar(QLatin1Char('A' + id % 26)));
        m_db.insert("TOF_ART_LOOKUP", {num(id), txt(normalised(oe)), txt(QStringLiteral("3")), num(1001 + id % 6),
                                       txt(oe), num(1), id % 13 == 0 ? ctm(GermanyOnly) : ctmAll()});
    }
    // The brand is that of the next supplier, and the last one wraps round to 1. It is never the
    // article's own supplier, as there are at least nine.
    if (id % 5 == 0) {
        const QString other = QStringLiteral("X-%1").arg(id + 1);
        m_db.insert("TOF_ART_LOOKUP", {num(id), txt(normalised(other)), txt(QStringLiteral("4")),
                                       num(1 + (sup % m_suppliers)), txt(other), num(1), ctmAll()});
    }
    // Always 13 digits: "40" and the product padded to 11, so article 4 gives 4000000031676. The
    // id is widened first because the product would overflow an int from about article 271000 on.
    if (id % 4 == 0)
        m_db.insert("TOF_ART_LOOKUP",
                    {num(id),
                     txt(QStringLiteral("40%1").arg(qint64(id) * 7919 % 100000000000LL, 11, 10, QLatin1Char('0'))),
                     txt(QStringLiteral("5")), num(sup),
                     txt(QStringLiteral("40%1").arg(qint64(id) * 7919 % 100000000000LL, 11, 10, QLatin1Char('0'))),
                     num(1), ctmAll()});

    // Criteria of the article.
    m_db.insert("TOF_ARTICLE_CRITERIA",
                {num(id), num(1), txt(QString::number(50 + pick(id, 24, 200))), null(), num(1), ctmAll()});
    // Multiples of 4 are for the front axle and the other even ids for the rear; odd ids have no
    // fitting position.
    if (id % 2 == 0)
        m_db.insert("TOF_ARTICLE_CRITERIA",
                    {num(id), num(3), null(), num(id % 4 == 0 ? m_kvFront : m_kvRear), num(2), ctmAll()});
    if (id % 7 == 0)
        m_db.insert("TOF_ARTICLE_CRITERIA", {num(id), num(5), null(), num(m_kvQualityOe), num(3), ctm(EuropeOnly)});
    // One article has a text with quotes, a semicolon and a line break, so a reader that splits
    // output by lines or separators meets them in a criterion value too.
    if (id == ArticleOddNumber || id % 9 == 0)
        m_db.insert("TOF_ARTICLE_CRITERIA",
                    {num(id), num(4),
                     txt(id == ArticleOddNumber ? QStringLiteral("size 10\"; 'x' 12\r\nsecond line")
                                                : QStringLiteral("see note")),
                     null(), num(4), ctmAll()});
    // The same article has a different status by region. The two country lists do not overlap, so
    // a single country matches one of the rows.
    if (id % 8 == 0) {
        m_db.insert("TOF_ART_COUNTRY_SPECIFICS", {num(id), num(m_kvNormal), ctm(EuropeOnly)});
        m_db.insert("TOF_ART_COUNTRY_SPECIFICS", {num(id), num(m_kvDiscontinued), ctm(CisOnly)});
    }

    // Prices in hundredths.
    if (id % 9 != 4) {
        // From 100 to 50099, that is 1.00 to 500.99. The named article has the fixed price 12.50,
        // so its value does not depend on the hash.
        const qint64 price = id == ArticleOnlyGermany ? 1250 : 100 + qint64(pick(id, 25, 50000));
        m_db.insert("TOF_PRICES",
                    {num(id), num(price), txt(QStringLiteral("EUR")), num(m_kvPiece), num(m_kvPiece), ctm(EuropeOnly)});
        // Only even ids have a second currency: 1250 becomes 118750. The price unit and the
        // quantity unit differ for multiples of 4.
        if (id % 2 == 0)
            m_db.insert("TOF_PRICES", {num(id), num(price * 95), txt(QStringLiteral("RUB")), num(m_kvPiece),
                                       num(id % 4 == 0 ? m_kvPack : m_kvPiece), ctm(CisOnly)});
    }
    if (id % 10 == 0 && id > 1)
        m_db.insert("TOF_SUPERSEDED_ARTICLES", {num(id), txt(QStringLiteral("OLD-%1").arg(id)), ctmAll()});
    if (id % 10 == 1 && id > 1)
        // The old number is the number of the article before: a real replacement chain.
        m_db.insert("TOF_SUPERSEDED_ARTICLES", {num(id), txt(QStringLiteral("GDB%1").arg(id - 1)), ctmAll()});
    // The parts of a list are the next two articles, so the check keeps the references inside the
    // generated range. With 26 articles number 25 gets no list, with 27 it does.
    if (id % 25 == 0 && id + 2 <= m_articles) {
        m_db.insert("TOF_ARTICLE_LISTS", {num(id), num(id + 1), num(2), ctmAll()});
        m_db.insert("TOF_ARTICLE_LISTS", {num(id), num(id + 2), num(1), ctmAll()});
    }
    // Refers to the text modules 1 to 5 that articles() writes before the first article: article
    // 20 uses module 2 and article 100 module 1.
    if (id % 20 == 0)
        m_db.insert("TOF_ARTICLE_INFO", {num(id), num(ga), num(1 + (id / 20) % 5), ctmAll()});

    // Linkages to vehicles; some articles are linked twice, a few not at all.
    m_db.insert("TOF_LINK_ART_GA", {num(id), num(ga)});
    // Takes the next generic article and wraps at the end of the list. With at least 20 in the
    // list it always differs from the first.
    if (id % 10 == 0) {
        const int ga2 = m_gaIds[(m_gaIds.indexOf(ga) + 1) % m_gaIds.size()];
        m_db.insert("TOF_LINK_ART_GA", {num(id), num(ga2)});
    }
    // The rule for no linkage is tested first: 45 has none although 45 % 4 is 1, while 5 has two.
    const int links = id % 9 == 0 ? 0 : (id % 4 == 1 ? 2 : 1);
    for (int l = 0; l < links; ++l) {
        const int la = m_nextLa++;
        // The linkages of article 12 have NULL country bits, while the article itself keeps its
        // own.
        m_db.insert("TOF_LINK_ART", {num(la), num(id), num(ga), id == 12 ? null() : ctmAll()});
        // At most three types, which the salts below rely on: 27 + t uses 27 to 29 and 30 + t uses
        // 30 to 32. With more types the two ranges would run into each other.
        const int types = 1 + int(pick(la, 26, 3));
        for (int t = 0; t < types; ++t) {
            const int typ = m_typeIds[int(pick(la, 27 + t, quint64(m_typeIds.size())))];
            m_db.insert("TOF_LINK_LA_TYP",
                        {num(typ), num(la), num(ga), num(sup), pick(la, 30 + t, 10) == 0 ? ctm(EuropeOnly) : ctmAll()});
        }
        // A linkage can carry conditions of its own beside the article's criteria: 4 gets the rear
        // axle, 8 the front axle, and 12 the rear axle plus a text with quotes and a semicolon.
        if (la % 4 == 0) {
            m_db.insert("TOF_LA_CRITERIA",
                        {num(la), num(3), null(), num(la % 8 == 0 ? m_kvFront : m_kvRear), num(1), ctmAll()});
            if (la % 12 == 0)
                m_db.insert("TOF_LA_CRITERIA",
                            {num(la), num(4), txt(QStringLiteral("for vehicles with ABS; \"Sport\" package")), null(),
                             num(2), ctmAll()});
        }
    }

    // Pictures and documents.
    const int pictures = id == ArticleThreePictures ? 3 : (id % 5 == 0 ? 1 : 0);
    for (int p = 0; p < pictures; ++p) {
        const int gra = m_nextGra++;
        // The article with three pictures gets types 1, 2 and 3, one of each format; the others
        // get one of the four types by hash.
        const int type = id == ArticleThreePictures ? 1 + p : 1 + int(pick(gra, 40, 4));
        const int tab = 1 + gra % 3;
        // Stays within the 24 rows of a data table and lands on a row of the right format. Type 2
        // with a pick of 3 gives row 14, and (14 - 1) % 4 is 1, the PNG case in graphics().
        const int grd = type + 4 * int(pick(gra, 41, 6));
        m_db.insert("TOF_GRAPHICS", {num(gra), num(sup), num(sup), num(type), num(255), num(tab), num(grd)});
        m_db.insert("TOF_LINK_GRA_ART", {num(gra), num(id), ctmAll()});
    }
    // Documents have type 5 and no data table or row, so there is no stored content to read for
    // them. Article 15 has a Russian one, article 30 one with language 255.
    if (id % 15 == 0) {
        const int gra = m_nextGra++;
        m_db.insert("TOF_GRAPHICS",
                    {num(gra), num(sup), num(sup), num(5), num(id % 30 == 0 ? 255 : Russian), null(), null()});
        m_db.insert("TOF_LINK_GRA_ART", {num(gra), num(id), ctmAll()});
    }
    if (id == 10) {
        // A graphic whose data row is missing, and one without an extension.
        const int gra = m_nextGra++;
        // The data tables end at row 24, so a join to row 999 finds nothing.
        m_db.insert("TOF_GRAPHICS", {num(gra), num(sup), num(sup), num(1), num(255), num(1), num(999)});
        m_db.insert("TOF_LINK_GRA_ART", {num(gra), num(id), ctmAll()});
        const int gra2 = m_nextGra++;
        // The reverse case: the data row exists, but doc type 6 has a NULL extension.
        m_db.insert("TOF_GRAPHICS", {num(gra2), num(sup), num(sup), num(6), num(255), num(2), num(1)});
        m_db.insert("TOF_LINK_GRA_ART", {num(gra2), num(id), ctmAll()});
    }
}

void Generator::articles() {
    for (int tmo = 1; tmo <= 5; ++tmo) {
        // clang-format off
        const std::pair<int, QString> texts[] = {
            {German, QStringLiteral("Hinweis %1: Nur paarweise wechseln.\r\nDrehmoment beachten; \"Anzugsmoment\" 25 Nm.").arg(tmo)},
            {English, QStringLiteral("Note %1: replace in pairs only.\r\nMind the torque; \"tightening torque\" 25 Nm.").arg(tmo)},
            {Russian, QStringLiteral("Примечание %1: заменять только парами.\r\nСоблюдать момент затяжки; \"25 Нм\".").arg(tmo)},
        };
        // clang-format on
        for (const auto& [lng, t] : texts) {
            // Joins module and language into one id, 304 for module 3 and language 4. The ids stay
            // distinct while language ids are below 100.
            const int tmt = tmo * 100 + lng;
            m_db.insert("TOF_TEXT_MODULE_TEXTS", {num(tmt), txt(t)});
            m_db.insert("TOF_TEXT_MODULES", {num(tmo), num(lng), num(tmt)});
        }
    }
    for (int id = 1; id <= m_articles; ++id)
        article(id);
}

// The order is a requirement: graphics() needs the supplier count, and articles() needs the pools
// filled by suppliers(), vehicles(), tree() and criteria(). Swapping steps also moves the
// designation and text ids.
void Generator::run() {
    localisation();
    suppliers();
    vehicles();
    tree();
    criteria();
    graphics();
    articles();
}

} // namespace

// An existing database stays untouched until the new one is complete. A failure while generating
// removes the temporary file, fills error if it is given and returns false.
bool write(const QString& databasePath, int articles, QString* error) {
    const QString temp = databasePath + QStringLiteral(".part");
    // A file left by an interrupted run would otherwise be opened and added to, as Db opens an
    // existing file as readily as it creates one.
    QFile::remove(temp);
    try {
        {
            // The block ends the life of the Db before the rename, so the file is closed by then.
            // On an exception the unwinding closes it before the handler removes it.
            Db db(temp);
            // These settings come before BEGIN, since the page size must be set while the database
            // is empty and the journal mode can't be turned off inside a transaction. Without
            // journal and syncing a crash can ruin the file, but that hits only the temporary one.
            // The negative cache size is in KiB, about 195 MiB.
            db.exec("PRAGMA page_size = 4096; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                    "PRAGMA cache_size = -200000; PRAGMA locking_mode = EXCLUSIVE");
            db.exec("BEGIN");
            const auto exec = [&db](const std::string& sql) { db.exec(sql); };
            createTables(exec);
            Generator(db, articles).run();
            // Built after the rows, so the inserts don't have to keep the indexes up to date one
            // row at a time.
            createIndexes(exec);
            db.exec("COMMIT");
        }
    } catch (const std::exception& e) {
        QFile::remove(temp);
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    // QFile::rename does not overwrite, so the old database has to go first. If the rename then
    // fails, the finished data is still there under the .part name.
    QFile::remove(databasePath);
    if (!QFile::rename(temp, databasePath)) {
        if (error)
            *error = QStringLiteral("cannot rename %1 to %2").arg(temp, databasePath);
        return false;
    }
    return true;
}

// Stores the absolute path, so the file works from whatever folder it is opened. An existing
// tof.dsn is replaced.
bool writeDsn(const QString& folder, const QString& databasePath, QString* error) {
    QFile f(QDir(folder).filePath(QStringLiteral("tof.dsn")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Written in the ANSI code page, in which connectionString() reads it back.
    const QByteArray text =
        "[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=" + toAnsi(QFileInfo(databasePath).absoluteFilePath()) + "\r\n";
    if (f.write(text) != text.size()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Returns the path of the data-source file, or an empty string if either step failed, with the
// reason in error. The database comes first, so a new data-source file is not written for one that
// could not be made.
QString writeSmall(const QString& folder, QString* error) {
    QDir().mkpath(folder);
    const QString db = QDir(folder).filePath(QStringLiteral("demo.sqlite"));
    if (!write(db, SmallArticles, error) || !writeDsn(folder, db, error))
        return {};
    return QDir(folder).filePath(QStringLiteral("tof.dsn"));
}

// A file that can't be opened is not reported: driver and database stay empty and the string is
// built from them.
QString connectionString(const QString& dsnPath) {
    // The data-source file is a small INI file in the ANSI code page.
    QFile f(dsnPath);
    QString driver, database, section;
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray& raw : lines) {
            // The split is at the line feed, so trimming is also what removes the carriage return
            // that writeDsn() puts before it.
            const QString line = fromAnsi(raw).trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
                continue;
            }
            // Only the first equals sign divides key and value, so a path containing one stays
            // whole. Keys outside the ODBC section are skipped, and when a key is repeated the
            // last one counts.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0 || section.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0)
                continue;
            const QString key = line.left(eq).trimmed();
            if (key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0)
                driver = line.mid(eq + 1).trimmed();
            else if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
                database = line.mid(eq + 1).trimmed();
        }
    }
    return CatalogueConnectionString::build(driver, database, QStringLiteral("demo"), QString(),
                                            QStringLiteral("MSDASQL.1"));
}

} // namespace DemoCatalogue
