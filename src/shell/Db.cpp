/*
 * Wraps Qt's QIBASE driver for one Firebird database. DbConnection::instance() is the shared
 * connection, opened from a "KEY=value;" string; it runs statements, reads whole result sets and
 * tracks a single transaction. Engine failures become DbError. When the text shows a lost
 * connection, lost() closes the dead connection, tries to reconnect at once and throws; ready(),
 * called before each statement, retries a pending reopen and refuses work while a lost transaction
 * has not been ended by its owner. Recordset keeps every row in memory with a separate order
 * vector for sorting and searching, and writes edits back with INSERT, UPDATE or DELETE keyed on
 * the table's primary key. DataControl::Refresh fills one from the shared connection.
 */
#include "Db.h"

#include "StatementCache.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Firebird refuses string literals longer than 65,535 bytes (16,383
// characters on a UTF8 connection). Longer literals are sent as bound
// parameters; this bound keeps well clear of the limit.
constexpr qsizetype kMaxInlineLiteral = 8000;

// Firebird's CHAR type code; such values come padded with blanks.
constexpr int kSqlText = 452;

// Prefers the engine's own text, then Qt's, then a fixed phrase, so a message built from it is
// never empty.
QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    if (t.isEmpty()) t = QStringLiteral("erro desconhecido");
    return t;
}

// sql has one "?" for each literal moved out, and params holds their contents in the order they
// appear.
struct Prepared {
    QString sql;
    QVector<QVariant> params;
};

// Moves over-long string literals into bound parameters.
Prepared extractLongLiterals(const QString& sql)
{
    Prepared p;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // copied is how far sql has been copied into p.sql. Nothing is copied until the first long
    // literal is found, and when none is found the text is returned whole.
    qsizetype copied = 0;
    bool any = false;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // Literal from i to the closing apostrophe ('' is an apostrophe).
            qsizetype j = i + 1;
            QString content;
            bool closed = false;
            // A doubled apostrophe is one apostrophe in the content and does not end the literal:
            // 'it''s' gives the content it's.
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        content += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                content += sql[j];
                ++j;
            }
            if (!closed) break;  // leave a malformed text to the server
            // For a literal of 9,000 characters, the text before its opening apostrophe is copied,
            // a "?" takes the literal's place and the unescaped content is bound. copied then
            // moves past the closing apostrophe.
            if (content.size() > kMaxInlineLiteral) {
                if (!any) p.sql.reserve(n);
                any = true;
                p.sql += QStringView(sql).mid(copied, i - copied);
                p.sql += QLatin1Char('?');
                p.params << content;
                copied = j + 1;
            }
            i = j + 1;
            continue;
        }
        // A quoted identifier is stepped over whole, so an apostrophe inside "..." does not open a
        // literal.
        if (c == QLatin1Char('"')) {  // quoted identifier
            const qsizetype j = sql.indexOf(QLatin1Char('"'), i + 1);
            // An identifier with no closing quote ends the scan; whatever follows is copied
            // unchanged.
            if (j < 0) break;
            i = j + 1;
            continue;
        }
        ++i;
    }
    if (!any) {
        p.sql = sql;
        return p;
    }
    // The part after the last literal moved out is appended as it is.
    p.sql += QStringView(sql).mid(copied);
    return p;
}

// Table names are cached trimmed and upper-cased, so "clientes " and "CLIENTES" share one entry
// and are looked up as the catalog stores unquoted names.
QString upperKey(const QString& s) { return s.trimmed().toUpper(); }

// Three-way comparison used by setSort: negative, zero or positive. Nulls come before any value,
// and two nulls are equal: null against 5 gives -1, so nulls lead an ascending sort and close a
// DESC one.
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    // Any two numeric types compare by value as doubles: 2 comes before 10.5, where as texts
    // "10.5" would come first.
    if (IsNumberValue(a) && IsNumberValue(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QDate && tb == QMetaType::QDate) {
        const QDate* x = static_cast<const QDate*>(a.constData());
        const QDate* y = static_cast<const QDate*>(b.constData());
        return *x < *y ? -1 : (*y < *x ? 1 : 0);
    }
    // A date beside a date-time is converted to a date-time so the two can be compared.
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) && (tb == QMetaType::QDate || tb == QMetaType::QDateTime)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Texts as a Portuguese reader orders them: an accented letter with its
    // base letter, capitals and small letters alike.
    static thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a.toString(), b.toString());
}

// QSqlDatabase keeps connections by name, so each open registers under a name not used earlier in
// the run.
std::atomic<int> g_connectionSerial{0};

// The engine's checks of its shared files, when attaching and detaching,
// retry for as long as errno reads EINTR, even after they succeeded; a
// signal that interrupted an earlier call (the event loop's poll) would
// leave them looping for ever.
void clearInterruptedCall() { errno = 0; }

}  // namespace

// Only these numeric types count as numbers, in sorting and in find(). A text such as "12" is not
// one and is compared as text.
bool IsNumberValue(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The message is kept as a QString next to the std::runtime_error text. connectionLost marks the
// errors thrown by lost() and ready(), so callers can tell a dropped connection from a refused
// statement.
DbError::DbError(const QString& message, const QString& sql, bool connectionLost)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql), connectionLost_(connectionLost)
{
}

// fail() uses this test to choose between lost() and a plain DbError. Every match ignores case.
bool IsConnectionLostError(const QString& t)
{
    // The engine's texts: a network read or write that failed (the server
    // ended, or the link went), and an attachment or database shut down (an
    // administrator deleted its row of MON$ATTACHMENTS, or shut the
    // database down).
    for (const char* lost : {"Error reading data from the connection", "Error writing data to the connection",
                             "Connection lost to database", "connection shutdown"})
        if (t.contains(QLatin1String(lost), Qt::CaseInsensitive)) return true;
    // Takes texts that name a database and then its shutdown, with anything between, such as
    // "database /d/x.fdb shutdown".
    static const QRegularExpression shutDown(QStringLiteral("\\bdatabase\\b.*\\bshutdown\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return shutDown.match(t).hasMatch();
}

namespace {

// Opening sentence of every message thrown for a lost connection, by lost() and by ready().
const QString kLostLead = QStringLiteral(
    "A conexão com o banco de dados foi perdida (o servidor pode ter sido reiniciado, ou a conexão foi encerrada).");
// What is left of a transaction whose connection was lost.
const QString kTransactionLost = QStringLiteral(
    "A conexão com o banco de dados foi perdida no meio desta operação; o servidor desfez o que ela não tinha "
    "gravado de vez.");

// The engine's text goes on its own line after the explanation, so the user has both.
QString engineDetail(const QString& engineText)
{
    return QStringLiteral("\nMensagem do banco de dados: ") + engineText;
}

// Server, port and file of a database name "host:path" or "host/port:path";
// host empty for a local file.
struct ServerName {
    QString host, port, path;
};

// "srv/3051:/data/a.fdb" gives host srv, port 3051 and path /data/a.fdb. "srv:/data/a.fdb" gives
// port 3050. "/data/a.fdb", or a name with no colon, gives an empty host and the whole name as
// path.
ServerName serverName(const QString& db)
{
    ServerName n;
    const qsizetype colon = db.indexOf(QLatin1Char(':'));
    // A local path (as open() tells them apart).
    if (colon < 0 || db.startsWith(QLatin1Char('/'))) {
        n.path = db;
        return n;
    }
    n.host = db.left(colon);
    n.path = db.mid(colon + 1);
    const qsizetype slash = n.host.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        n.port = n.host.mid(slash + 1);
        n.host = n.host.left(slash);
    }
    if (n.port.isEmpty()) n.port = QStringLiteral("3050");
    return n;
}

}  // namespace

// The effective user's name from the password database, or the USER variable when that has no
// entry for it.
QString accountName()
{
    if (const passwd* pw = ::getpwuid(::geteuid())) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

namespace {

// The folder part of a path, with its separator.
QString folderOf(const QString& path)
{
    // Either separator counts: "/data/a.fdb" gives "/data/". A path with no separator is returned
    // whole.
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return sep >= 0 ? path.left(sep + 1) : path;
}

// Where the path of the database comes from.
const QString kIniLines = QStringLiteral(
    "A pasta vem da linha DatabaseLocation e o nome do arquivo da linha DatabaseName da seção [Database] do arquivo "
    "quorvanta.Ini: confira as duas.");

}  // namespace

// Tests known engine texts in a fixed order, and the first that matches picks the message. The
// first permission case has to come before the general one, because both match the same "I/O
// error" with "Permission denied". A text matching none is given after the lead as it came.
QString OpenFailureText(const QString& db, const QString& err)
{
    auto has = [&err](const char* text) { return err.contains(QLatin1String(text), Qt::CaseInsensitive); };
    // A system error as a server tells it, or as the embedded engine does
    // in this program's language.
    auto hasSystemError = [&](int code, const char* english) {
        // The embedded engine reports system errors in the locale's language, so strerror's local
        // text is searched for as well as the English one.
        return has(english) || err.contains(QString::fromLocal8Bit(std::strerror(code)), Qt::CaseInsensitive);
    };
    const QString lead = QStringLiteral("Não foi possível abrir o banco de dados %1: ").arg(db);
    const ServerName s = serverName(db);
    if (has("user name and password are not defined"))
        return QStringLiteral("O servidor do banco de dados %1 recusou o usuário SYSDBA com a senha dada. A senha "
                              "é a da linha Password da seção [Database] do arquivo quorvanta.Ini (sem essa linha, "
                              "o programa usa a sua própria senha): escreva nela a senha do SYSDBA desse servidor.")
                   .arg(db) +
               engineDetail(err);
    if (has("Database already opened"))
        return QStringLiteral("O banco de dados %1 já está aberto em outra cópia do programa (ou em outro programa, "
                              "como o isql-fb): um banco de dados local é aberto por um programa de cada vez. Feche "
                              "a outra cópia e abra o programa de novo.")
                   .arg(db) +
               engineDetail(err);
    if (has("Failed to locate host machine"))
        return lead +
               QStringLiteral("esta máquina não conhece o nome do servidor, \"%1\". Confira esse nome na linha "
                              "DatabaseLocation da seção [Database] do arquivo quorvanta.Ini. O comando "
                              "getent hosts %1 deve mostrar o endereço do servidor; quando não mostra, acrescente ao "
                              "arquivo /etc/hosts desta máquina uma linha com o endereço e o nome do servidor, como "
                              "mostra o README do programa (seção \"Several desks\").")
                   .arg(s.host) +
               engineDetail(err);
    if (has("Unable to complete network request to host"))
        return lead +
               QStringLiteral("o servidor %1 não respondeu na porta %2. Confira se a máquina %1 está ligada e na rede, "
                              "se o Firebird está em execução nela e se atende na porta %2: a porta vem depois do nome "
                              "do servidor na linha DatabaseLocation do arquivo quorvanta.Ini (como em "
                              "%1/3051:/pasta/); sem ela, é a 3050. Na máquina %1, o comando ss -ltnp | grep %2 "
                              "mostra se o Firebird atende.")
                   .arg(s.host, s.port) +
               engineDetail(err);
    const QString where = s.host.isEmpty() ? QStringLiteral("nesta máquina") : QStringLiteral("no servidor ") + s.host;
    // The file the engine could not open: the database, or one of its own
    // (a lock or mapping file of /tmp/firebird).
    static const QRegularExpression forFile(QStringLiteral("operation for file \"([^\"]*)\""));
    // The file named in the engine's text, or empty when the text names none.
    const QString refused = forFile.match(err).captured(1);
    auto lastPart = [](const QString& p) { return p.mid(folderOf(p).size()); };
    // The refusal concerns another file only when both its full path and its last part differ from
    // the database's. A server reporting "/srv/data/a.fdb" for "/data/a.fdb" is still the
    // database, while "/tmp/firebird/fb_lock" is not.
    const bool otherFile = !refused.isEmpty() && refused != s.path && lastPart(refused) != lastPart(s.path);
    if (has("I/O error") && hasSystemError(EACCES, "Permission denied") && otherFile)
        return lead +
               (s.host.isEmpty()
                    ? QStringLiteral("a conta %2, com que o programa roda, não tem permissão para abrir o arquivo %1, "
                                     "que é do Firebird, não o banco de dados. Arquivos da pasta /tmp/firebird deixados "
                                     "por um programa do Firebird rodado por outra conta devem voltar a ser da conta "
                                     "que os usa: veja a seção \"Several desks\" do README do programa.")
                          .arg(refused, accountName())
                    : QStringLiteral("o Firebird do servidor %1 não tem permissão para abrir o arquivo %2, que é dele, "
                                     "não o banco de dados: o arquivo foi deixado por um programa do Firebird rodado "
                                     "como root. No servidor, pare o Firebird, devolva a pasta /tmp/firebird à conta "
                                     "firebird e inicie-o de novo, como mostra a seção \"Several desks\" do README do "
                                     "programa (service firebird3.0 stop; chown -R firebird:firebird /tmp/firebird "
                                     "/var/log/firebird; service firebird3.0 start).")
                          .arg(s.host, refused)) +
               engineDetail(err);
    // With no other file named, the database itself, or a folder above it, could not be opened.
    if (has("I/O error") && hasSystemError(EACCES, "Permission denied")) {
        // A server's engine tells no folder it cannot enter from a file it
        // cannot open; this machine has already seen a local file.
        const QString what =
            s.host.isEmpty()
                ? QStringLiteral("o arquivo %1 existe nesta máquina, mas a conta %2, com que o programa roda, não tem "
                                 "permissão para lê-lo e gravá-lo: a pasta e o arquivo devem ser dessa conta. ")
                      .arg(s.path, accountName())
                : QStringLiteral("o Firebird do servidor %1 não tem permissão para abrir %2: a conta firebird não pode "
                                 "entrar na pasta %3 (ou numa das pastas que a contêm), ou não pode ler e gravar o "
                                 "arquivo (daqui não se sabe se o arquivo existe). A pasta e o arquivo devem ser da "
                                 "conta firebird (chown firebird:firebird). ")
                      .arg(s.host, s.path, folderOf(s.path));
        return lead + what + kIniLines + engineDetail(err);
    }
    // The engine falls back to reading the file when it cannot write it,
    // and then refuses a database that is not marked read-only.
    if (has("no permission for read-write access"))
        return lead +
               (s.host.isEmpty()
                    ? QStringLiteral("a conta %2, com que o programa roda, pode ler o arquivo %1 nesta máquina, mas não "
                                     "gravá-lo: o arquivo deve ser dessa conta.")
                          .arg(s.path, accountName())
                    : QStringLiteral("o Firebird do servidor %1 pode ler o arquivo %2, mas não gravá-lo: o arquivo deve "
                                     "ser da conta firebird (chown firebird:firebird).")
                          .arg(s.host, s.path)) +
               engineDetail(err);
    // A directory tells which path line is wrong, so it is tested before the tests for an invalid
    // or missing file.
    if (has("I/O error") && hasSystemError(EISDIR, "Is a directory"))
        return lead +
               QStringLiteral("%1 é uma pasta %2, não um arquivo de banco de dados. A linha DatabaseName da seção "
                              "[Database] do arquivo quorvanta.Ini deve ter o nome do arquivo, e a linha "
                              "DatabaseLocation, a pasta em que ele está: confira as duas.")
                   .arg(s.path, where) +
               engineDetail(err);
    if (has("is not a valid database") || (has("I/O error") && has("File size is less than expected")))
        return lead +
               QStringLiteral("o arquivo %1 %2 não é um banco de dados do Firebird, ou está danificado. ")
                   .arg(s.path, where) +
               kIniLines + engineDetail(err);
    // "open" is also required, so this case only covers a failed open, not some other read of a
    // missing file.
    if (has("I/O error") && has("open") && hasSystemError(ENOENT, "No such file or directory"))
        return lead + QStringLiteral("o arquivo %1 não existe %2. ").arg(s.path, where) + kIniLines +
               engineDetail(err);
    if (has("Error occurred during login"))
        return lead +
               QStringLiteral("o servidor %1 respondeu, mas recusou a entrada sem dizer o motivo. Ele pode estar "
                              "ainda iniciando: tente de novo em instantes. Se a recusa continuar, veja o arquivo "
                              "/var/log/firebird/firebird3.0.log do servidor e a seção \"Several desks\" do README do "
                              "programa (arquivos da pasta /tmp/firebird do servidor, ou o próprio arquivo de log, que "
                              "não são da conta firebird).")
                   .arg(s.host.isEmpty() ? db : s.host) +
               engineDetail(err);
    // Any other failure: the engine's own text.
    return lead + err;
}

namespace {

// Where "KEY=" starts a part of s (at the start or after a ";"), from
// position from on; -1 when it does not.
qsizetype partAt(const QString& s, QLatin1StringView key, qsizetype from = 0)
{
    // A key counts only at the start or right after ";", so "XPWD=" is not taken for "PWD=".
    // Matching ignores case.
    for (qsizetype at = s.indexOf(key, from, Qt::CaseInsensitive); at >= 0;
         at = s.indexOf(key, at + 1, Qt::CaseInsensitive))
        if (at == 0 || s[at - 1] == QLatin1Char(';')) return at;
    return -1;
}

}  // namespace

// From "DRIVER=Firebird;UID=SYSDBA;PWD=a;b;DBNAME=srv:/d/x.fdb" this gives the password "a;b" and
// the path "srv:/d/x.fdb", then reads DRIVER and UID from the part before PWD.
ConnectionParts ParseConnectionString(const QString& s)
{
    ConnectionParts p;
    // PWD and DBNAME come last, in this order, and are taken whole: the
    // password runs up to the ";DBNAME=" that follows it, the path to the
    // end, so either may hold ";".
    const QLatin1StringView pwdKey("PWD="), dbKey("DBNAME=");
    const qsizetype pwdAt = partAt(s, pwdKey);
    // DBNAME is searched for only after the start of the password, so a ";DBNAME=" inside the head
    // is not taken.
    const qsizetype dbAt = partAt(s, dbKey, pwdAt < 0 ? 0 : pwdAt + pwdKey.size());
    if (dbAt >= 0) p.dbname = s.mid(dbAt + dbKey.size());
    if (pwdAt >= 0) {
        // dbAt - 1 leaves out the ";" before DBNAME. With no DBNAME, the password runs to the end
        // of the string.
        const qsizetype end = dbAt >= 0 ? dbAt - 1 : s.size();
        p.pwd = s.mid(pwdAt + pwdKey.size(), end - pwdAt - pwdKey.size());
    }
    // Only the parts before PWD (or before DBNAME) are split on ";". Keys are trimmed and
    // upper-cased, values kept as written, parts with no "=" or an unknown key skipped, and a
    // repeated key keeps its last value.
    const qsizetype headEnd = pwdAt >= 0 ? pwdAt : (dbAt >= 0 ? dbAt : s.size());
    for (const QString& part : s.left(headEnd).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = part.left(eq).trimmed().toUpper();
        const QString value = part.mid(eq + 1);
        if (key == QLatin1String("DRIVER")) p.driver = value;
        else if (key == QLatin1String("CLIENT")) p.client = value;
        else if (key == QLatin1String("CHARSET")) p.charset = value;
        else if (key == QLatin1String("UID")) p.uid = value;
    }
    return p;
}

bool IsSupportedDriver(const QString& driver)
{
    // Any name containing either word, in any case, is accepted.
    const QString d = driver.trimmed();
    return d.contains(QLatin1String("Firebird"), Qt::CaseInsensitive) ||
           d.contains(QLatin1String("InterBase"), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- connection

struct DbConnection::Cache {
    // Table name, as upperKey gives it, to its primary key columns. Filled by keyColumns, an empty
    // list included, and emptied by close().
    QHash<QString, QStringList> keys;
    // Prepared statements tied to the open db_; made by open() and dropped by close() before the
    // database is closed.
    std::unique_ptr<StatementCache> statements;
};

DbConnection::DbConnection() : cache_(std::make_unique<Cache>()) {}

DbConnection::~DbConnection() { close(); }

DbConnection& DbConnection::instance()
{
    // Never destroyed: at exit the client library may already be shut down,
    // so the program closes the connection itself before it ends.
    static DbConnection* c = new DbConnection;
    return *c;
}

void DbConnection::open(const QString& connectionString)
{
    // Closing first makes a second open replace the connection rather than leave two.
    close();
    const ConnectionParts p = ParseConnectionString(connectionString);
    if (!IsSupportedDriver(p.driver))
        throw DbError(QStringLiteral("O driver de banco de dados \"%1\" não é suportado; use \"Firebird/InterBase(r) driver\".")
                          .arg(p.driver));
    if (p.dbname.trimmed().isEmpty())
        throw DbError(QStringLiteral("O caminho do banco de dados está vazio (DatabaseLocation e DatabaseName em quorvanta.Ini)."));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")))
        throw DbError(QStringLiteral("O driver Firebird do Qt (QIBASE) não está instalado."));
    // A local path opens the file embedded; it must exist (the engine would
    // otherwise report a less helpful error).
    const QString db = p.dbname;
    // The same local-or-remote rule serverName uses: a colon marks a server unless the name starts
    // with "/".
    const bool remote = db.contains(QLatin1Char(':')) && !db.startsWith(QLatin1Char('/'));
    if (!remote && !QFileInfo::exists(db)) {
        struct stat st;
        // QFileInfo::exists is false both for a missing file and for one inside a folder that
        // cannot be entered. stat's EACCES tells the second from the first.
        if (::stat(QFile::encodeName(db).constData(), &st) != 0 && errno == EACCES)
            throw DbError(QStringLiteral("Não foi possível abrir o banco de dados %1: a conta %2, com que o programa "
                                         "roda, não pode entrar na pasta %3 (ou numa das pastas que a contêm), e daqui "
                                         "não se sabe se o arquivo existe. ")
                                  .arg(db, accountName(), folderOf(db)) +
                          kIniLines);
        throw DbError(QStringLiteral("Banco de dados não encontrado: %1. ").arg(db) + kIniLines);
    }

    name_ = QStringLiteral("quorvanta-%1").arg(++g_connectionSerial);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name_);
    db_.setDatabaseName(db);
    // With no UID the user is SYSDBA, and the password is used as given, empty included.
    db_.setUserName(p.uid.isEmpty() ? QStringLiteral("SYSDBA") : p.uid);
    db_.setPassword(p.pwd);
    // UTF8 unless CHARSET names another set, which is why long literals are counted against the
    // UTF8 limit.
    const QString charset = p.charset.trimmed().isEmpty() ? QStringLiteral("UTF8") : p.charset.trimmed();
    db_.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + charset);
    clearInterruptedCall();
    // On failure the half-made connection is removed and name_ is cleared, so isOpen() is false
    // and close() does nothing.
    if (!db_.open()) {
        const QString err = errorText(db_.lastError());
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
        throw DbError(OpenFailureText(db, err));
    }
    // Opened on another thread (start-up keeps its window painted meanwhile):
    // the connection is handed to the application's thread, which uses it.
    QThread* appThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    // The driver object moves to the application's thread only when a thread exists and it lives
    // elsewhere.
    if (appThread && db_.driver()->thread() != appThread) db_.driver()->moveToThread(appThread);
    // Kept for reopen(), which opens the same string again when no reconnect function is set.
    connectionString_ = connectionString;
    cache_->statements = std::make_unique<StatementCache>(db_);
}

// reopenPending_ is cleared only when the reopen did not throw, so ready() tries again before the
// next statement.
void DbConnection::reopen()
{
    if (reconnect)
        reconnect(*this);
    else
        open(connectionString_);
    reopenPending_ = false;
}

void DbConnection::lost(const QString& engineText, const QString& sql)
{
    // The server has let the connection go, and with it undone what it had
    // not committed. The dead connection is closed without a rollback, and
    // an open transaction stays over until its owner rolls it back.
    const bool hadTransaction = inTransaction_;
    // With inTransaction_ false during close(), no rollback is sent over the dead connection. The
    // flag is then restored so the owner still ends the transaction.
    inTransaction_ = false;
    close();
    inTransaction_ = hadTransaction;
    // transactionLost_ makes ready() refuse every statement until the owner calls commit or
    // rollback.
    transactionLost_ = hadTransaction;
    reopenPending_ = true;
    QString why;
    try {
        // Always ends by throwing a DbError marked as lost. Its text tells whether this immediate
        // reconnect worked, and any exception from a reconnect function is caught and its text
        // added.
        reopen();
    } catch (const DbError& e) {
        why = e.message();
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    if (why.isEmpty())
        throw DbError(kLostLead + QStringLiteral(" O programa já se conectou de novo: repita a operação.") +
                          engineDetail(engineText),
                      sql, true);
    throw DbError(kLostLead +
                      QStringLiteral(" Não foi possível conectar de novo agora; o programa tentará de novo na próxima "
                                     "operação.") +
                      engineDetail(engineText) + QStringLiteral("\n\n") + why,
                  sql, true);
}

// Never returns: it throws through lost() for a lost connection, or throws a plain DbError.
void DbConnection::fail(const QString& engineText, const QString& sql)
{
    if (IsConnectionLostError(engineText)) lost(engineText, sql);
    throw DbError(engineText, sql);
}

void DbConnection::ready()
{
    // A lost transaction is refused first, even when the connection is back, because what it had
    // written is gone.
    if (transactionLost_) throw DbError(kTransactionLost, QString(), true);
    if (reopenPending_) {
        try {
            reopen();
        } catch (const DbError& e) {
            throw DbError(kLostLead +
                              QStringLiteral(" Ainda não foi possível conectar de novo; o programa tentará de novo na "
                                             "próxima operação.\n\n") +
                              e.message(),
                          QString(), true);
        }
    }
    // Reached after any pending reopen has succeeded. Also refuses when nothing was ever opened.
    if (!isOpen()) throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
}

void DbConnection::close()
{
    // Nothing is open when name_ is empty, so close() may be called any number of times.
    if (name_.isEmpty()) return;
    clearInterruptedCall();
    if (inTransaction_) {
        db_.rollback();
        inTransaction_ = false;
    }
    // Cached statements hold queries on db_, so they are freed before the database is closed.
    cache_->statements.reset();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    cache_->keys.clear();
    // lost() sets this back to true after calling close().
    reopenPending_ = false;
}

bool DbConnection::isOpen() const { return !name_.isEmpty() && db_.isOpen(); }

// An ordinary statement runs as written. One with long literals is prepared, with its values bound
// in the order they appear.
static void runStatement(QSqlQuery& q, const QString& sql)
{
    const Prepared p = extractLongLiterals(sql);
    bool ok;
    if (p.params.isEmpty()) {
        ok = q.exec(p.sql);
    } else {
        ok = q.prepare(p.sql);
        if (ok) {
            for (const QVariant& v : p.params) q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) throw DbError(errorText(q.lastError()), sql);
}

// Runs a statement through the cache of prepared statements when its
// literals can be bound; returns the query that ran (cached or the given one).
// Only inside a transaction: outside one, a prepared query would keep the
// snapshot of its first run and later reads would not see later writes.
static QSqlQuery* runCached(StatementCache* cache, QSqlQuery& fallback, const QString& sql)
{
    // bind() gives a cached query and its values when the literals can be bound; otherwise the
    // statement runs once on the fallback query.
    if (cache) {
        if (auto b = cache->bind(sql)) {
            if (QSqlQuery* q = b->query) {
                for (int i = 0; i < b->values.size(); ++i) q->bindValue(i, b->values[i]);
                if (!q->exec()) {
                    const QString err = errorText(q->lastError());
                    // The failed run is finished before the error leaves, so the cached query can
                    // run again.
                    q->finish();
                    throw DbError(err, sql);
                }
                return q;
            }
        }
    }
    runStatement(fallback, sql);
    return &fallback;
}

int DbConnection::execute(const QString& sql)
{
    ready();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    QSqlQuery* ran = nullptr;
    try {
        // Statements run through the cache only inside a transaction, for the reason given above
        // runCached.
        ran = runCached(inTransaction_ ? cache_->statements.get() : nullptr, q, sql);
    } catch (const DbError& e) {
        // fail() rethrows, through lost() when the connection went, so ran is set whenever the
        // code goes on.
        fail(e.message(), sql);
    }
    // Only data statements have a count (the driver complains about others).
    const QStringView text = QStringView(sql).trimmed();
    // "  update t set..." is counted. SELECT, EXECUTE PROCEDURE and DDL give 0 without asking the
    // driver.
    const bool counted = text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) ||
                         text.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) ||
                         text.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) ||
                         text.startsWith(QLatin1String("MERGE"), Qt::CaseInsensitive);
    const int n = counted ? ran->numRowsAffected() : 0;
    ran->finish();
    return n;
}

static void readRows(QSqlQuery& q, Recordset& rs, QStringList& columns, QVector<QVector<QVariant>>& rows,
                     QVector<int>& order)
{
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QVector<bool> padded(n);
    for (int i = 0; i < n; ++i) {
        columns << rec.fieldName(i);
        // Firebird type codes add 1 for a nullable column, so clearing the low bit matches CHAR
        // either way.
        padded[i] = (rec.field(i).typeID() & ~1) == kSqlText;
    }
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            if (q.isNull(i)) continue;  // SQL Null stays a null QVariant
            QVariant v = q.value(i);
            // A value the driver hands over as bytes, for a field not declared as bytes, is
            // decoded as UTF-8 text.
            if (v.metaType().id() == QMetaType::QByteArray && rec.field(i).metaType().id() != QMetaType::QByteArray)
                v = QString::fromUtf8(v.toByteArray());
            // CHAR values lose their padding blanks: 'AB   ' becomes "AB". Other texts keep
            // theirs.
            if (padded[i] && v.metaType().id() == QMetaType::QString) {
                QString s = v.toString();
                qsizetype e = s.size();
                while (e > 0 && s[e - 1] == QLatin1Char(' ')) --e;
                s.truncate(e);
                v = s;
            } else if (v.metaType().id() == QMetaType::QString && v.toString().isNull()) {
                v = QString(QLatin1String(""));
            }
            row[i] = v;
        }
        // order starts as read order, row i at position i, until setSort changes it.
        order << int(rows.size());
        rows << row;
    }
    (void)rs;
}

Recordset DbConnection::query(const QString& sql)
{
    ready();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    QSqlQuery* ran = nullptr;
    try {
        ran = runCached(inTransaction_ ? cache_->statements.get() : nullptr, q, sql);
    } catch (const DbError& e) {
        fail(e.message(), sql);
    }
    Recordset rs;
    // Every row is read into the Recordset before the query is finished; nothing is fetched later.
    readRows(*ran, rs, rs.columns_, rs.rows_, rs.order_);
    // Rows that stopped coming: the connection went while they were read.
    if (ran->lastError().isValid()) {
        const QString err = errorText(ran->lastError());
        ran->finish();
        fail(err, sql);
    }
    ran->finish();
    rs.conn_ = this;
    // A query over one table (no join, no list of tables) can be edited.
    static const QRegularExpression single(
        QStringLiteral("^\\s*select\\s.+?\\sfrom\\s+([A-Za-z_][A-Za-z0-9_$]*)\\s*(?:where\\s.*|order\\s+by\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = single.match(sql);
    if (m.hasMatch() && !sql.contains(QLatin1String(" join "), Qt::CaseInsensitive)) rs.table_ = m.captured(1);
    return rs;
}

Recordset DbConnection::openTable(const QString& table)
{
    // table_ is set here even where the pattern in query() would not match the text.
    Recordset rs = query(QStringLiteral("SELECT * FROM ") + table);
    rs.table_ = table;
    return rs;
}

QStringList DbConnection::keyColumns(const QString& table)
{
    const QString t = upperKey(table);
    // A table already looked up is answered from the cache with no statement, an empty list
    // included.
    auto it = cache_->keys.find(t);
    if (it != cache_->keys.end()) return it.value();
    ready();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY s.RDB$FIELD_POSITION"));
    q.addBindValue(t);
    // A statement that failed goes through fail(), so a lost connection is reported as one.
    if (!q.exec()) fail(errorText(q.lastError()));
    QStringList keys;
    while (q.next()) keys << q.value(0).toString().trimmed().toUpper();
    cache_->keys.insert(t, keys);
    return keys;
}

void DbConnection::beginTransaction()
{
    // A second transaction is refused, and no nesting is kept.
    if (inTransaction_) throw DbError(QStringLiteral("Já existe uma transação aberta."));
    ready();
    // Cached statements are dropped, because a prepared statement remembers the transaction it ran
    // in.
    if (cache_->statements) cache_->statements->clear();
    if (!db_.transaction()) fail(errorText(db_.lastError()));
    // Set only after the engine started the transaction, so a failure leaves none recorded.
    inTransaction_ = true;
}

void DbConnection::commit()
{
    if (!inTransaction_) return;
    // The flag is cleared before anything can throw, so after a failed or lost commit no
    // transaction is left to roll back.
    inTransaction_ = false;
    if (transactionLost_) {
        transactionLost_ = false;
        throw DbError(kTransactionLost, QString(), true);
    }
    // Prepared statements remember the transaction they ran in.
    if (cache_->statements) cache_->statements->clear();
    // A commit whose answer never came is told as not done.
    if (!db_.commit()) fail(errorText(db_.lastError()));
}

void DbConnection::rollback()
{
    if (!inTransaction_) return;
    // Cleared first for the same reason as in commit. A lost transaction has nothing left to undo.
    inTransaction_ = false;
    if (transactionLost_) {
        // Undone by the server when it let the connection go.
        transactionLost_ = false;
        return;
    }
    if (cache_->statements) cache_->statements->clear();
    db_.rollback();
}

// Starts a transaction that the destructor rolls back unless commit() was called.
DbTransaction::DbTransaction(DbConnection& db) : db_(db) { db_.beginTransaction(); }

DbTransaction::~DbTransaction()
{
    if (!done_) db_.rollback();
}

void DbTransaction::commit()
{
    // done_ is set before commit runs, so a commit that throws is not followed by a rollback in
    // the destructor.
    done_ = true;
    db_.commit();
}

// ----------------------------------------------------------------- recordset

int Recordset::columnIndex(const QString& name) const
{
    // First column whose name matches, ignoring case, or -1.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::value(int column) const
{
    if (eof() || bof()) throw DbError(QStringLiteral("Não há registro atual."));
    if (column < 0 || column >= columns_.size()) throw DbError(QStringLiteral("Coluna inexistente."));
    // pos_ is a position in the current order, and order_ turns it into the row in memory.
    const int row = order_[pos_];
    if (adding_ && row == editRow_) return rows_[row][column];
    return rows_[row][column];
}

QVariant Recordset::value(const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0) throw DbError(QStringLiteral("Coluna inexistente: %1").arg(name));
    return value(c);
}

// row is a position in the current sort order, not the order the rows were read in.
QVariant Recordset::at(int row, int column) const { return rows_.at(order_.at(row)).at(column); }

QVariant Recordset::at(int row, const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0) throw DbError(QStringLiteral("Coluna inexistente: %1").arg(name));
    return at(row, c);
}

// spec is "NAME, DATE DESC": each part is a column with an optional DESC. An unknown column throws
// before the order or the sort text changes.
void Recordset::setSort(const QString& spec)
{
    struct Key {
        int column;
        bool desc;
    };
    QVector<Key> keys;
    for (const QString& part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty() || words[0].isEmpty()) continue;
        const int c = columnIndex(words[0]);
        if (c < 0) throw DbError(QStringLiteral("Coluna inexistente: %1").arg(words[0]));
        const bool desc = words.size() > 1 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        keys << Key{c, desc};
    }
    sort_ = spec;
    order_.resize(rows_.size());
    // The order is first reset to read order, so an empty spec restores it. The stable sort keeps
    // read order among equal keys.
    for (int i = 0; i < rows_.size(); ++i) order_[i] = i;
    if (!keys.isEmpty()) {
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            for (const Key& k : keys) {
                int r = compareValues(rows_[a][k.column], rows_[b][k.column]);
                if (k.desc) r = -r;
                if (r != 0) return r < 0;
            }
            return false;
        });
    }
    // After sorting, the first row of the new order is current.
    pos_ = 0;
}

// criterion is "COLUMN=value", with the value optionally quoted ('O''Brien' gives O'Brien). The
// search starts at the current row, itself included. On a match it stops with that row current;
// with none, pos_ ends at recordCount().
bool Recordset::find(const QString& criterion)
{
    const int eq = criterion.indexOf(QLatin1Char('='));
    if (eq < 0) throw DbError(QStringLiteral("Critério inválido: %1").arg(criterion));
    const int c = columnIndex(criterion.left(eq).trimmed());
    if (c < 0) throw DbError(QStringLiteral("Coluna inexistente: %1").arg(criterion.left(eq)));
    QString v = criterion.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (pos_ < 0) pos_ = 0;
    for (; pos_ < recordCount(); ++pos_) {
        const QVariant& x = rows_[order_[pos_]][c];
        if (x.isNull()) continue;
        // A numeric cell matches by value: "7" finds 7 and 7.0. A text cell must equal the value
        // exactly, case included, and null cells never match.
        if (IsNumberValue(x)) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok && d == x.toDouble()) return true;
        } else if (x.toString() == v) {
            return true;
        }
    }
    return false;
}

void Recordset::addNew()
{
    if (!updatable()) throw DbError(QStringLiteral("Este conjunto de registros não pode ser alterado."));
    // The new row is placed at the end of the current order and made current. No column is marked,
    // so update() inserts only what setValue sets.
    rows_ << QVector<QVariant>(columns_.size());
    editRow_ = int(rows_.size()) - 1;
    order_ << editRow_;
    pos_ = int(order_.size()) - 1;
    adding_ = true;
    dirty_ = QVector<bool>(columns_.size(), false);
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    if (!updatable()) throw DbError(QStringLiteral("Este conjunto de registros não pode ser alterado."));
    const int c = columnIndex(name);
    if (c < 0) throw DbError(QStringLiteral("Coluna inexistente: %1").arg(name));
    if (eof() || bof()) throw DbError(QStringLiteral("Não há registro atual."));
    const int row = order_[pos_];
    // The first change to a row copies it to original_, so update() can find the row by its old
    // key even when the key itself was changed.
    if (editRow_ != row) {
        editRow_ = row;
        adding_ = false;
        dirty_ = QVector<bool>(columns_.size(), false);
        original_ = rows_[row];
    }
    rows_[row][c] = v;
    dirty_[c] = true;
}

void Recordset::update()
{
    // With no row being edited there is nothing to write.
    if (editRow_ < 0) return;
    if (!conn_) throw DbError(QStringLiteral("Conjunto de registros sem conexão."));
    const QStringList keys = conn_->keyColumns(table_);
    conn_->ready();
    QSqlQuery q(conn_->database());
    QVector<QVariant>& row = rows_[editRow_];
    if (adding_) {
        QStringList cols, marks;
        QVector<QVariant> values;
        for (int i = 0; i < columns_.size(); ++i) {
            if (!dirty_[i]) continue;
            cols << columns_[i];
            marks << QStringLiteral("?");
            values << row[i];
        }
        // Only columns that were set are listed; with none, the row gets the table's defaults.
        QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(table_, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        QStringList returning;
        for (const QString& k : keys)
            if (columnIndex(k) >= 0) returning << k;
        // RETURNING sends back the key columns, so keys made by the server (triggers or identity)
        // are copied into the row in memory.
        if (!returning.isEmpty()) sql += QStringLiteral(" RETURNING ") + returning.join(QLatin1Char(','));
        if (!q.prepare(sql)) conn_->fail(errorText(q.lastError()), sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) conn_->fail(errorText(q.lastError()), sql);
        if (!returning.isEmpty() && q.next())
            for (int i = 0; i < returning.size(); ++i) row[columnIndex(returning[i])] = q.value(i);
    } else {
        if (keys.isEmpty()) throw DbError(QStringLiteral("A tabela %1 não tem chave.").arg(table_));
        QStringList sets;
        QVector<QVariant> values;
        for (int i = 0; i < columns_.size(); ++i) {
            if (!dirty_[i]) continue;
            sets << columns_[i] + QStringLiteral("=?");
            values << row[i];
        }
        if (!sets.isEmpty()) {
            QStringList where;
            for (const QString& k : keys) {
                const int c = columnIndex(k);
                if (c < 0) throw DbError(QStringLiteral("A chave %1 não está no conjunto de registros.").arg(k));
                where << k + QStringLiteral("=?");
                // The WHERE values come from original_, the row as it was before this edit.
                values << original_[c];
            }
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(table_, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND ")));
            if (!q.prepare(sql)) conn_->fail(errorText(q.lastError()), sql);
            for (const QVariant& v : values) q.addBindValue(v);
            if (!q.exec()) {
                const QString err = errorText(q.lastError());
                // A refused update puts the row back as it was before this edit, so memory matches
                // the database again.
                row = original_;
                editRow_ = -1;
                conn_->fail(err, sql);
            }
        }
    }
    editRow_ = -1;
    adding_ = false;
}

void Recordset::deleteCurrent()
{
    if (!updatable() || !conn_) throw DbError(QStringLiteral("Este conjunto de registros não pode ser alterado."));
    if (eof() || bof()) throw DbError(QStringLiteral("Não há registro atual."));
    const QStringList keys = conn_->keyColumns(table_);
    if (keys.isEmpty()) throw DbError(QStringLiteral("A tabela %1 não tem chave.").arg(table_));
    const int row = order_[pos_];
    QStringList where;
    QVector<QVariant> values;
    for (const QString& k : keys) {
        const int c = columnIndex(k);
        if (c < 0) throw DbError(QStringLiteral("A chave %1 não está no conjunto de registros.").arg(k));
        where << k + QStringLiteral("=?");
        values << rows_[row][c];
    }
    conn_->ready();
    QSqlQuery q(conn_->database());
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where.join(QStringLiteral(" AND ")));
    if (!q.prepare(sql)) conn_->fail(errorText(q.lastError()), sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) conn_->fail(errorText(q.lastError()), sql);
    // The row leaves the order, so pos_ now points at the row that followed it.
    order_.removeAt(pos_);
    editRow_ = -1;
    adding_ = false;
}

// -------------------------------------------------------------- data control

void DataControl::Refresh()
{
    DbConnection& c = DbConnection::instance();
    // A connection the server dropped is opened again by the statement.
    if (!c.isOpen() && !c.awaitingReconnect()) c.open(ConnectionString);
    // A Table command reads every column of the table named in RecordSource; any other type runs
    // RecordSource as a query.
    rs_ = CommandType == Table ? c.openTable(RecordSource) : c.query(RecordSource);
}
