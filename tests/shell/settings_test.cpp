// Settings file, connection string and start-up.
#include "shell/DBSpecifics.h"
#include "shell/Db.h"
#include "shell/Globals.h"
#include "shell/WaitWindow.h"
#include "support/TestDb.h"
#include "support/TestUi.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QTemporaryDir>
#include <QSqlDriver>
#include <atomic>
#include <utility>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {
// A failing ASSERT here returns from this helper only, so the calling test keeps running. Truncate
// replaces any earlier content of the file.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}
}  // namespace

TEST(Settings, ProfileReaderFindsSectionsAndKeysWithoutCaseAndKeepsBlanks)
{
    QTemporaryDir d;
    const QString ini = d.filePath("quorvanta.Ini");
    // Section and key names are given in other cases than those queried, and the key
    // "databaselocation " has a space before the "="; the key is matched anyway, but the value
    // keeps its surrounding blanks.
    writeFile(ini, "; comment\r\n[DATABASE]\r\ndatabaselocation = /dados/ \r\nDatabaseName=base.fdb\r\nEmpresa=\r\n"
                   "[Outra]\r\nDatabaseName=nao\r\n[odbc]\r\nDRIVER=   \r\nCHARSET= UTF8 \r\n");
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "DatabaseLocation"), QString(" /dados/ "));
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "database", "DATABASENAME"), QString("base.fdb"));
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "Empresa"), QString(""));
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "Falta"), QString());
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Nenhuma", "DatabaseName"), QString());
    // An empty value, a missing key, a missing section and a missing file all come back as empty
    // text.
    EXPECT_EQ(Globals::GetIniValueFrom(d.filePath("nao-existe.ini"), "Database", "Empresa"), QString());

    writeFile(ini, "[Database]\nEmpresa=" + QByteArray(300, 'x') + "\n");
    // A value of 300 characters comes back cut to 254.
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "Empresa").size(), 254);
}

TEST(Settings, AWindows1252FileIsReadAsSuchAndAUtf8FileAsUtf8)
{
    QTemporaryDir d;
    const QString ini = d.filePath("quorvanta.Ini");
    const QString office = QStringLiteral("Escritório “Modelo” – Marcas €");
    // Saved by a Windows editor: 0x80-0x9F are Windows-1252 characters.
    writeFile(ini, "[Database]\r\nEmpresa=Escrit\xf3rio \x93Modelo\x94 \x96 Marcas \x80\r\n");
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "Empresa"), office);
    // The same text in UTF-8, with and without a byte-order mark.
    writeFile(ini, "[Database]\nEmpresa=" + office.toUtf8() + "\n");
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "Empresa"), office);
    writeFile(ini, "\xef\xbb\xbf[Database]\nEmpresa=" + office.toUtf8());
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "Empresa"), office);
    // A last byte that only begins a UTF-8 sequence makes the file Windows-1252.
    writeFile(ini, "[Database]\nEmpresa=CI\xc3");
    // The file ends on a byte that only starts a UTF-8 sequence, so it is not valid UTF-8 and is
    // read whole as Windows-1252: "CI" and then "Ã".
    EXPECT_EQ(Globals::GetIniValueFrom(ini, "Database", "Empresa"), QStringLiteral("CIÃ"));
}

TEST(Settings, ConnectionStringGrammar)
{
    QTemporaryDir d;
    Globals::IniFilePath = d.filePath("quorvanta.Ini");
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseLocation=/dados\nDatabaseName=base.fdb\nEmpresa= Marcas & Cia \n"
                                    "[ODBC]\nDRIVER=   \n");
    DBSpecifics::ReadSettings();
    EXPECT_EQ(DBSpecifics::CursorLoc, 2);
    EXPECT_EQ(DBSpecifics::DbPath, QString("/dadosbase.fdb"));  // no separator added
    // The office name keeps its leading and trailing blanks as read.
    EXPECT_EQ(DBSpecifics::OfficeName, QString(" Marcas & Cia "));
    // A DRIVER line holding only blanks falls back to the Firebird driver name.
    EXPECT_EQ(BuildConnectionString(),
              QString("DRIVER=Firebird/InterBase(r) driver;UID=SYSDBA;PWD=plumbrask;DBNAME=/dadosbase.fdb"));

    // The ODBC section is read anew at every call, trimmed.
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseName=outra.fdb\n[ODBC]\nDRIVER= Meu Driver \nCLIENT= fbclient.dll \n"
                                    "CHARSET= UTF8 \n");
    // DBNAME still names the old base although the file now says outra.fdb: only [ODBC] is read
    // again, and the path stays as the last ReadSettings left it.
    EXPECT_EQ(BuildConnectionString(),
              QString("DRIVER=Meu Driver;CLIENT=fbclient.dll;CHARSET=UTF8;UID=SYSDBA;PWD=plumbrask;DBNAME=/dadosbase.fdb"));

    const ConnectionParts p = ParseConnectionString("DRIVER=X;CHARSET=UTF8;UID=SYSDBA;PWD=a;DBNAME=/a;b/c.fdb");
    // DBNAME keeps its semicolons, because the database name is taken as the rest of the string.
    EXPECT_EQ(p.dbname, QString("/a;b/c.fdb"));
    EXPECT_EQ(p.pwd, QString("a"));
    // Only the Firebird driver name is accepted as a supported driver.
    EXPECT_FALSE(IsSupportedDriver("Meu Driver"));
    EXPECT_TRUE(IsSupportedDriver("Firebird/InterBase(r) driver"));
}

TEST(Settings, OfficePasswordReplacesTheProgramsOwn)
{
    QTemporaryDir d;
    Globals::IniFilePath = d.filePath("quorvanta.Ini");
    // The Password value is trimmed before it replaces the program's own.
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseName=servidor:/dados/base.fdb\nPassword= Segredo-do-Escritorio \n");
    DBSpecifics::ReadSettings();
    EXPECT_EQ(BuildConnectionString(),
              QString("DRIVER=Firebird/InterBase(r) driver;UID=SYSDBA;PWD=Segredo-do-Escritorio;DBNAME=servidor:/dados/base.fdb"));
    // A blank key, or none, keeps the program's password.
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseName=base.fdb\nPassword=  \n");
    DBSpecifics::ReadSettings();
    // A Password line holding only blanks keeps the program's own password.
    EXPECT_EQ(DBSpecifics::DbPassword, QString("plumbrask"));
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseName=base.fdb\n[Outra]\nPassword=nao\n");
    DBSpecifics::ReadSettings();
    // A Password key in another section is not read.
    EXPECT_EQ(DBSpecifics::DbPassword, QString("plumbrask"));
}

TEST(Settings, PasswordReachesTheConnectionWholeOrIsRefusedByName)
{
    QTemporaryDir d;
    Globals::IniFilePath = d.filePath("quorvanta.Ini");
    const QString longPassword = QString(300, QLatin1Char('x'));
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseName=servidor:/dados/a;b.fdb\nPassword=a;b;UID=x\n");
    DBSpecifics::ReadSettings();
    EXPECT_TRUE(DBSpecifics::PasswordProblem().isEmpty());
    ConnectionParts p = ParseConnectionString(BuildConnectionString());
    // Semicolons and a UID= inside the password survive the round trip, and the user stays SYSDBA.
    EXPECT_EQ(p.pwd, QString("a;b;UID=x"));
    EXPECT_EQ(p.uid, QString("SYSDBA"));
    EXPECT_EQ(p.dbname, QString("servidor:/dados/a;b.fdb"));

    // Longer than any other value may be: read whole, then refused.
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseName=base.fdb\nPassword=" + longPassword.toUtf8() + "\n");
    DBSpecifics::ReadSettings();
    // Read without the 254 limit that other values get, so that the check can report it whole.
    EXPECT_EQ(DBSpecifics::DbPassword, longPassword);
    EXPECT_TRUE(DBSpecifics::PasswordProblem().contains("linha Password"));
    // The limit is in bytes: 200 "ç" are 400 bytes, 127 and an "x" 255.
    writeFile(Globals::IniFilePath,
              "[Database]\nDatabaseName=base.fdb\nPassword=" + QString(200, QChar(0xE7)).toUtf8() + "\n");
    DBSpecifics::ReadSettings();
    EXPECT_EQ(DBSpecifics::DbPassword.size(), 200);
    EXPECT_TRUE(DBSpecifics::PasswordProblem().contains("mais de 255 bytes"));
    writeFile(Globals::IniFilePath,
              "[Database]\nDatabaseName=base.fdb\nPassword=" + QString(127, QChar(0xE7)).toUtf8() + "x\n");
    DBSpecifics::ReadSettings();
    // 127 two-byte characters and one "x" come to exactly 255 bytes, which is accepted.
    EXPECT_TRUE(DBSpecifics::PasswordProblem().isEmpty());

    // What the string cannot carry: start-up refuses before connecting.
    TestUi ui;
    // Main looks for the settings file in this folder.
    Globals::setProgramDir(d.path());
    writeFile(Globals::IniFilePath, "[Database]\nDatabaseName=servidor:/base.fdb\nPassword=a;dbname=/outra.fdb\n");
    EXPECT_FALSE(Globals::Main());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().icon(), vb::Critical);
    // The password holds ";dbname=" in lower case, yet the message quotes ";DBNAME=", so the key
    // is found whatever its case.
    EXPECT_TRUE(ui.lastMessage().text.startsWith(
        "A senha da linha Password da seção [Database] do arquivo quorvanta.Ini contém \";DBNAME=\""));
    // Refused before the wait window appears and before any connection is tried.
    EXPECT_TRUE(ui.waitTexts.isEmpty());
    EXPECT_FALSE(DbConnection::instance().isOpen());
    // Reset, so that a later test does not start against this folder.
    Globals::setProgramDir(QString());
}

TEST(Startup, MissingSettingsFileEndsWithTheMessage)
{
    TestUi ui;
    QTemporaryDir d;
    Globals::setProgramDir(d.path());
    EXPECT_FALSE(Globals::Main());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QString("Arquivo 'Quorvanta.Ini' está faltando !"));
    EXPECT_EQ(ui.lastMessage().title, QString("Arquivo não encontrado..."));
    EXPECT_EQ(ui.lastMessage().icon(), vb::Critical);
    EXPECT_FALSE(DbConnection::instance().isOpen());

    // A file that is there but another account's alone (root reads every
    // file, so as root the check runs as nobody).
    const QString ini = d.filePath("quorvanta.Ini");
    writeFile(ini, "[Database]\nDatabaseLocation=/dados/\nDatabaseName=base.fdb\n");
    // The folder is open to other accounts; the file is readable by its owner only when running as
    // root, and by no one otherwise.
    ASSERT_TRUE(QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(ini, ::geteuid() == 0 ? QFile::ReadOwner : QFile::Permissions()));
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // The switch lasts only for Main and accountName, so the message names the account that
        // was refused.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const bool started = Globals::Main();
    const QString account = accountName();
    if (asRoot) {
        // Root is taken back before any assertion, so the rest of the test and the later tests run
        // with it.
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(started);
    // The count is two because ui was not cleared after the first case.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.lastMessage().title, QString("Erro no arquivo Quorvanta.Ini"));
    EXPECT_TRUE(ui.lastMessage().text.startsWith(
        QString("O arquivo %1 existe, mas a conta %2, com que o programa roda, não pode lê-lo (").arg(ini, account)))
        << ui.lastMessage().text.toStdString();
    EXPECT_TRUE(ui.lastMessage().text.contains("(seção \"Settings file\": groupadd, usermod -a -G, chgrp e chmod 640)"));
    EXPECT_FALSE(DbConnection::instance().isOpen());
}

TEST(Startup, BrokenDatabasePathOrDriverGivesAMessageNotACrash)
{
    TestUi ui;
    QTemporaryDir d;
    Globals::setProgramDir(d.path());
    // The settings file is written in upper case and is still found.
    writeFile(d.filePath("QUORVANTA.INI"), "[Database]\nDatabaseLocation=/nao/existe/\nDatabaseName=x.fdb\n");
    EXPECT_FALSE(Globals::Main());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().icon(), vb::Critical);
    // The path in the message is DatabaseLocation and DatabaseName joined as written.
    EXPECT_TRUE(ui.lastMessage().text.startsWith("Banco de dados não encontrado: /nao/existe/x.fdb. A pasta vem da"))
        << ui.lastMessage().text.toStdString();

    writeFile(d.filePath("QUORVANTA.INI"), "[Database]\nDatabaseName=\n[ODBC]\nDRIVER=SQL Server\n");
    EXPECT_FALSE(Globals::Main());
    // A driver that is not supported is named in the message.
    EXPECT_TRUE(ui.lastMessage().text.contains("SQL Server"));
}

TEST(Startup, AFolderOrAFileThatIsNoDatabaseNamesTheSettingsLinesAnUnknownFailureKeepsTheEngineText)
{
    TestUi ui;
    QTemporaryDir d;
    Globals::setProgramDir(d.path());
    // A 20000-byte text file stands where a database would.
    writeFile(d.filePath("texto.fdb"), QByteArray(20000, 'x'));
    // A database of a later Firebird: its on-disk structure is 13.
    ASSERT_TRUE(QFile::copy(QUORVANTA_TEMPLATE_DB, d.filePath("posterior.fdb")));
    QFile later(d.filePath("posterior.fdb"));
    ASSERT_TRUE(later.open(QIODevice::ReadWrite) && later.seek(18) && later.write("\x0d", 1) == 1);
    later.close();
    // Writes the settings for one database name in the temporary folder, clears the messages, and
    // expects Main to fail with one message that starts with the full path.
    auto startWith = [&](const QString& name) {
        writeFile(d.filePath("quorvanta.Ini"),
                  "[Database]\nDatabaseLocation=" + d.path().toUtf8() + "/\nDatabaseName=" + name.toUtf8() + "\n");
        ui.clear();
        EXPECT_FALSE(Globals::Main());
        EXPECT_EQ(ui.messages.size(), 1);
        const QString text = ui.messages.value(0).text;
        const QString lead = QStringLiteral("Não foi possível abrir o banco de dados %1/%2: ").arg(d.path(), name);
        EXPECT_TRUE(text.startsWith(lead)) << text.toStdString();
        return text;
    };
    // An empty DatabaseName, and a file that is no database: both lines are
    // named, then the engine's text.
    const QString detail = QStringLiteral("\nMensagem do banco de dados: ");
    // An empty name gives the engine an I/O error on the folder itself; the text file gives an
    // invalid-database error.
    for (const auto& [name, engine] : {std::pair{"", "I/O error"}, std::pair{"texto.fdb", "is not a valid database"}}) {
        const QString text = startWith(QString::fromLatin1(name));
        const qsizetype at = text.indexOf(detail);
        // Both settings lines must be named before the "Mensagem do banco de dados" separator, and
        // the engine's text must come after it.
        EXPECT_TRUE(text.indexOf("linha DatabaseName") > 0 && text.indexOf("linha DatabaseName") < at &&
                    text.indexOf("linha DatabaseLocation") > 0 && text.indexOf("linha DatabaseLocation") < at &&
                    text.indexOf(engine) > at)
            << text.toStdString();
    }
    // A failure the program does not know: the engine's text follows its own.
    const QString text = startWith(QStringLiteral("posterior.fdb"));
    // A failure the program does not know keeps the engine's text, version number included.
    EXPECT_TRUE(text.contains(QStringLiteral("posterior.fdb: unsupported on-disk structure for file %1/posterior.fdb; "
                                             "found 13.0")
                                  .arg(d.path())))
        << text.toStdString();
    Globals::setProgramDir(QString());
}

TEST(Startup, ARefusalOnAServerSaysOnlyWhatIsKnownAndWhereToLook)
{
    // The engine's texts as Debian's server gives them (a test run as root
    // cannot bring them about), and what is said before them.
    const std::pair<const char*, const char*> cases[] = {
        {"I/O error during \"open\" operation for file \"/srv/q/q.fdb\" - Error while trying to open file - "
         "Permission denied",
         "a conta firebird não pode entrar na pasta /srv/q/ (ou numa das pastas que a contêm), ou não pode ler e gravar "
         "o arquivo (daqui não se sabe se o arquivo existe)"},
        {"no permission for read-write access to database /srv/q/q.fdb",
         "o Firebird do servidor servidor pode ler o arquivo /srv/q/q.fdb, mas não gravá-lo: o arquivo deve ser da "
         "conta firebird (chown firebird:firebird).\nMensagem do banco de dados: no permission"},
        {"Error occurred during login, please check server firebird.log for details",
         "veja o arquivo /var/log/firebird/firebird3.0.log do servidor"},
        // A lock file root left: the database's folder and file are not what to mend.
        {"I/O error during \"open\" operation for file \"/tmp/firebird/fb_user_mapping\"\n-Error while trying to "
         "open file\n-Permission denied",
         "o Firebird do servidor servidor não tem permissão para abrir o arquivo /tmp/firebird/fb_user_mapping, que é "
         "dele, não o banco de dados"}};
    for (const auto& [engine, said] : cases) {
        const QString text = OpenFailureText(QStringLiteral("servidor:/srv/q/q.fdb"), QString::fromUtf8(engine));
        // The server form "servidor:/path" puts the host into the message, and the text never
        // claims the file exists, since that cannot be known from the client.
        EXPECT_TRUE(text.contains(QString::fromUtf8(said)) && !text.contains(QStringLiteral("q.fdb existe")))
            << text.toStdString();
        // Only the lock-file case gets the stop-and-chown advice, and that case does not blame the
        // database folder.
        EXPECT_EQ(text.contains("fb_user_mapping"),
                  text.contains("service firebird3.0 stop; chown -R firebird:firebird /tmp/firebird") &&
                      !text.contains("entrar na pasta"))
            << text.toStdString();
    }
}

TEST(Startup, OpensTheDatabaseAndClearsTheAdministratorRight)
{
    TestUi ui;
    TestDb db;
    // The test database's own connection is closed so that Main opens it itself.
    DbConnection::instance().close();
    QTemporaryDir d;
    db.writeIni(d.path(), "Marcas Alfa");
    Globals::setProgramDir(d.path());
    // Raised beforehand to show that start-up clears the right.
    DBSpecifics::AdminFlag = 1;
    EXPECT_TRUE(Globals::Main());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.waitTexts, QStringList{QStringLiteral("Conectando ao banco de dados…")});
    EXPECT_EQ(DBSpecifics::AdminFlag, 0);
    EXPECT_EQ(OfficeName, QString("Marcas Alfa"));
    EXPECT_TRUE(DbConnection::instance().isOpen());
    EXPECT_EQ(DbConnection::instance().query("SELECT codigo FROM Controle").recordCount(), 1);
}

TEST(Startup, TheConnectionOpensAwayFromItsWindowWhichKeepsPainting)
{
    const QString text = QStringLiteral("Conectando ao banco de dados…");
    std::atomic<bool> released{false};
    QThread* taskThread = nullptr;
    QString shown;
    // Runs only if the window's thread takes events while the task runs.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("WaitWindow") && w->isVisible())
                shown = w->findChild<QLabel*>(QStringLiteral("Aviso"))->text();
        released = true;
    });
    RunShowingWaitWindow(text, [&] {
        taskThread = QThread::currentThread();
        // The task waits up to about five seconds for the timer, so it ends even if the event loop
        // never turns.
        for (int i = 0; i < 5000 && !released; ++i) QThread::msleep(1);
    });
    EXPECT_TRUE(released);
    EXPECT_EQ(shown, text);
    // The task ran on another thread than the caller's.
    EXPECT_NE(taskThread, QThread::currentThread());

    // What the task threw reaches the caller; the window is gone.
    EXPECT_THROW(RunShowingWaitWindow(text, [] { throw DbError(QStringLiteral("recusado")); }), DbError);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("WaitWindow") && w->isVisible());
}

TEST(Startup, AConnectionOpenedOnAnotherThreadServesTheProgram)
{
    TestDb tdb;
    const QString cs = tdb.connectionString();
    tdb.db().close();
    RunShowingWaitWindow(QStringLiteral("Conectando ao banco de dados…"), [&] { tdb.db().open(cs); });
    ASSERT_TRUE(tdb.db().isOpen());
    // The driver belongs to the calling thread, though it was opened on the task's, so the queries
    // below can run here.
    EXPECT_EQ(tdb.db().database().driver()->thread(), QThread::currentThread());
    DbTransaction tx;
    tdb.db().execute(QStringLiteral("INSERT INTO Usuarios (usuario, senha, livreacesso) VALUES ('ana', 'senha01', 'S')"));
    tx.commit();
    EXPECT_EQ(tdb.count(QStringLiteral("Usuarios")), 1);
}

TEST(Startup, DatabaseOpenInAnotherProgramIsToldInPortuguese)
{
    TestUi ui;
    TestDb db;
    DbConnection::instance().close();
    QTemporaryDir d;
    db.writeIni(d.path());
    Globals::setProgramDir(d.path());
    // Another program holds the embedded database open.
    QProcess other;
    // isql-fb opens the embedded database file, which keeps Main from opening it.
    other.start(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), db.path()});
    ASSERT_TRUE(other.waitForStarted());
    other.write("SELECT 'aberto' FROM RDB$DATABASE;\n");
    QByteArray out;
    while (!out.contains("aberto") && other.waitForReadyRead(10000)) out += other.readAllStandardOutput();
    ASSERT_TRUE(out.contains("aberto")) << out.constData() << other.readAllStandardError().constData();

    EXPECT_FALSE(Globals::Main());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().icon(), vb::Critical);
    EXPECT_TRUE(ui.lastMessage().text.startsWith(
        QStringLiteral("O banco de dados %1 já está aberto em outra cópia do programa").arg(db.path())))
        << ui.lastMessage().text.toStdString();
    // The engine's own I/O error follows the Portuguese explanation.
    EXPECT_TRUE(ui.lastMessage().text.contains(QStringLiteral("\nMensagem do banco de dados: I/O error")));
    // Closing isql's input makes it end, which releases the database.
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished(10000));
    Globals::setProgramDir(QString());
}
