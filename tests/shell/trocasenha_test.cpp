// Change of the administrator password: the refusals in their order, where
// the focus goes, what is stored, and failures of the database.

#include "support/TestDb.h"
#include "support/TestUi.h"
#include "support/Typing.h"
#include "shell/Password.h"
#include "shell/frmTrocaSenha.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Compared exactly, blanks included. The same text is returned both for a wrong current password
// and for a new password that cannot be scrambled.
const QString kInvalida = QStringLiteral("    Senha Inválida ! ");
// The stored column's value as seeded, before any change. After each refusal the column must still
// hold it, which shows that nothing was written.
const QString kSeeded = QStringLiteral("`rk]qlhmh");  // "quorvanta"

// Each test gets a fresh database and message recorder before the screen is built, because members
// are constructed in declaration order. TearDown deletes the screen before those members are
// destroyed.
class TrocaSenhaScreen : public ::testing::Test {
protected:
    TestDb tdb;
    TestUi testUi;
    // The QPointer turns null when the screen deletes itself, as Sair does. Deleting its null data
    // in TearDown then does nothing.
    QPointer<frmTrocaSenha> screen = new frmTrocaSenha();

    void SetUp() override { screen->show(); }
    void TearDown() override { delete screen.data(); }

    // Finds a password box by its object name.
    QLineEdit* box(const char* name) { return screen->findChild<QLineEdit*>(QString::fromLatin1(name)); }

    // Types the three boxes and presses OK; returns the one message shown.
    RecordedMessage ok(const QString& atual, const QString& nova, const QString& nova1)
    {
        // Clearing first means the count check below counts only the message from this click.
        testUi.clear();
        box("SenhaAtual")->setText(atual);
        box("NovaSenha")->setText(nova);
        box("NovaSenha1")->setText(nova1);
        // The button captioned OK carries the object name SelecFile.
        screen->findChild<QPushButton*>(QStringLiteral("SelecFile"))->click();
        // EXPECT rather than ASSERT keeps a loop of cases running. value(0) yields an empty
        // message when none was shown, so later comparisons fail instead of reading out of range.
        EXPECT_EQ(testUi.messages.size(), 1);
        return testUi.messages.value(0);
    }
    // Returns an empty name when no child holds the focus, so the comparison fails cleanly.
    QString focused() const { return screen->focusWidget() ? screen->focusWidget()->objectName() : QString(); }
    // Row codigo=1 of Controle holds the scrambled administrator password in controle6. The column
    // is NULL when no password was ever set.
    QVariant stored() { return tdb.scalar(QStringLiteral("select controle6 from Controle where codigo=1")); }
};

}  // namespace

// One screen serves every case in turn. A write by any earlier case would therefore show up in a
// later stored() check.
TEST_F(TrocaSenhaScreen, EachRefusalInItsOrderWithItsFocusAndNothingWritten)
{
    struct Case {
        QString atual, nova, nova1, message, focus;
    };
    // The password that the seeded value stands for.
    const QString q = QStringLiteral("quorvanta");
    // The refusals come in this order: current password, then new password empty, then new
    // password too short, then confirmation empty, then confirmation mismatch. For example, "
    // abc12  " trims to "abc12", which has 5 characters and is under the minimum of 6. Six blanks
    // trim to 0 characters and get the same message.
    const Case cases[] = {
        // The current password comes first, whatever else is typed.
        {QString(), QString(), QString(), kInvalida, QStringLiteral("SenhaAtual")},
        {QString(), QStringLiteral("abcdef"), QStringLiteral("abcdef"), kInvalida, QStringLiteral("SenhaAtual")},
        {QStringLiteral("quorvantA"), QString(), QString(), kInvalida, QStringLiteral("SenhaAtual")},
        // Not trimmed.
        {QStringLiteral("quorvanta "), QStringLiteral("abcdef"), QStringLiteral("abcdef"), kInvalida,
         QStringLiteral("SenhaAtual")},
        {QStringLiteral(" quorvanta"), QStringLiteral("abcdef"), QStringLiteral("abcdef"), kInvalida,
         QStringLiteral("SenhaAtual")},
        {q, QString(), QStringLiteral("abcdef"), QStringLiteral("Digite nova senha ! "), QStringLiteral("NovaSenha")},
        // Trimmed before its length is counted.
        {q, QStringLiteral("  abc12  "), QStringLiteral("abc12"),
         QStringLiteral(" Senha tem que ter um mínimo de 6 caracteres ! "), QStringLiteral("NovaSenha")},
        {q, QStringLiteral("      "), QString(), QStringLiteral(" Senha tem que ter um mínimo de 6 caracteres ! "),
         QStringLiteral("NovaSenha")},
        {q, QStringLiteral("abcdef"), QString(), QStringLiteral("Repita digitação da nova senha ! "),
         QStringLiteral("NovaSenha1")},
        {q, QStringLiteral("abcdef"), QStringLiteral("abcdeF"), QStringLiteral("Nova Senha digitada incorretamente ! "),
         QStringLiteral("NovaSenha1")},
        {q, QStringLiteral("abcdef"), QStringLiteral("abcdefg"),
         QStringLiteral("Nova Senha digitada incorretamente ! "), QStringLiteral("NovaSenha1")},
    };
    for (const Case& c : cases) {
        // The focus starts elsewhere so the move is seen.
        box(c.focus == QLatin1String("SenhaAtual") ? "NovaSenha1" : "SenhaAtual")->setFocus();
        const RecordedMessage m = ok(c.atual, c.nova, c.nova1);
        // Labels any failure with the case's message and inputs.
        SCOPED_TRACE(c.message.toStdString() + " / " + c.atual.toStdString() + " / " + c.nova.toStdString());
        EXPECT_EQ(m.text, c.message);
        // Refusals carry style 0 and no title.
        EXPECT_EQ(m.style, 0);
        EXPECT_TRUE(m.title.isEmpty());
        EXPECT_EQ(focused(), c.focus);
        // The box that gets the focus has its whole text selected, so the next keys replace it.
        EXPECT_EQ(box(c.focus.toLatin1().constData())->selectedText(), box(c.focus.toLatin1().constData())->text());
        EXPECT_EQ(stored().toString(), kSeeded);
    }
}

// The two new entries differ only in blanks at the ends. Both trim to "nova12", so they match, and
// that trimmed form is stored.
TEST_F(TrocaSenhaScreen, TheTrimmedNewPasswordIsStoredAndOpensTheAdministratorRight)
{
    const RecordedMessage m = ok(QStringLiteral("quorvanta"), QStringLiteral("  nova12 "), QStringLiteral("nova12   "));
    EXPECT_EQ(m.text, QStringLiteral("Senha Alterada com Sucesso ! "));
    EXPECT_EQ(m.style, 0);
    EXPECT_TRUE(m.title.isEmpty());
    EXPECT_EQ(stored().toString(), ScramblePassword(QStringLiteral("nova12")).value());
    // CheckAdminPassword reads the newly stored value, so the old password no longer passes.
    EXPECT_EQ(CheckAdminPassword(QStringLiteral("nova12")).outcome, AdminPasswordCheck::Granted);
    EXPECT_EQ(CheckAdminPassword(QStringLiteral("quorvanta")).outcome, AdminPasswordCheck::WrongPassword);
    // The screen stays open and the next change starts from the new password.
    EXPECT_TRUE(screen->isVisible());
    // Ten characters, the boxes' limit. Passing "nova12" as current shows the check reads the
    // value just written.
    EXPECT_EQ(ok(QStringLiteral("nova12"), QStringLiteral("0123456789"), QStringLiteral("0123456789")).text,
              QStringLiteral("Senha Alterada com Sucesso ! "));
    EXPECT_EQ(CheckAdminPassword(QStringLiteral("0123456789")).outcome, AdminPasswordCheck::Granted);
}

// With controle6 NULL, an empty current password is still refused and the column stays NULL. Any
// non-empty one, here "x", passes.
TEST_F(TrocaSenhaScreen, APasswordNeverSetLetsAnyCurrentPasswordThroughButNotAnEmptyOne)
{
    tdb.db().execute(QStringLiteral("UPDATE Controle SET controle6=NULL WHERE codigo=1"));
    EXPECT_EQ(ok(QString(), QStringLiteral("abcdef"), QStringLiteral("abcdef")).text, kInvalida);
    EXPECT_TRUE(stored().isNull());
    EXPECT_EQ(ok(QStringLiteral("x"), QStringLiteral("abcdef"), QStringLiteral("abcdef")).text,
              QStringLiteral("Senha Alterada com Sucesso ! "));
    EXPECT_EQ(CheckAdminPassword(QStringLiteral("abcdef")).outcome, AdminPasswordCheck::Granted);
}

// Each password becomes the current one for the next change. So every stored form must be read
// back and accepted before the loop can go on.
TEST_F(TrocaSenhaScreen, ScrambledFormsWithApostrophesAndControlCharactersAreStoredIntact)
{
    // "(" in the last place becomes an apostrophe, "!" in the first a code 23.
    const QString tricky[] = {QStringLiteral("!abcdefgh("), QStringLiteral("d'Ávila'1"), QStringLiteral("''''''")};
    QString current = QStringLiteral("quorvanta");
    for (const QString& p : tricky) {
        EXPECT_EQ(ok(current, p, p).text, QStringLiteral("Senha Alterada com Sucesso ! ")) << p.toStdString();
        EXPECT_EQ(stored().toString(), ScramblePassword(p).value());
        EXPECT_EQ(CheckAdminPassword(p).outcome, AdminPasswordCheck::Granted) << p.toStdString();
        current = p;
    }
    // Confirms that the first string really scrambles to an apostrophe at position 0 and to code
    // 23 at position 9. This makes the loop above cover both.
    EXPECT_EQ(ScramblePassword(tricky[0]).value().at(0), QLatin1Char('\''));
    EXPECT_EQ(ScramblePassword(tricky[0]).value().at(9).unicode(), 23);
}

TEST_F(TrocaSenhaScreen, MaskedBoxesSelectedOnFocusAndTheLook)
{
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Quorvanta - Sistema de Pesquisa de Marcas"));
    auto* heading = screen->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(), QStringLiteral("Troca de Senha"));
    EXPECT_EQ(heading->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Senha Atual :"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Nova Senha :"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral("Confirmar Nova Senha :"));
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("SelecFile"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("Cancelar"))->text(), QStringLiteral("Sair"));
    // Only NovaSenha's limit is checked here; the test that types and pastes eleven characters
    // covers both new boxes.
    EXPECT_EQ(box("NovaSenha")->maxLength(), 10);
    for (const char* name : {"SenhaAtual", "NovaSenha", "NovaSenha1"}) {
        QLineEdit* e = box(name);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << name;
        // Nothing shows before typing; six typed characters then show as six masking asterisks.
        EXPECT_EQ(e->displayText(), QString()) << name;
        e->setText(QStringLiteral("abcdef"));
        EXPECT_EQ(e->displayText(), QStringLiteral("******")) << name;
        // Clearing the selection means any selection afterwards must come from the focus event.
        e->deselect();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        // The FocusIn event is delivered directly, so the window need not be active.
        QCoreApplication::sendEvent(e, &in);
        EXPECT_EQ(e->selectedText(), QStringLiteral("abcdef")) << name;
    }
}

TEST_F(TrocaSenhaScreen, TypedPasswordsLoseOnlyTheirBlanksAndEnterOnSairOnlyLeaves)
{
    using namespace typing;
    // Keys reach a widget only once the window is active. SenhaAtual holds the first focus.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    ASSERT_TRUE(box("SenhaAtual")->hasFocus());
    // Accents, a blank inside and a non-breaking space at the end are part
    // of the password; only the blanks at the ends go.
    const QString typed = QStringLiteral("ação 12\u00a0");
    // The new password gets leading blanks and the confirmation gets trailing ones. Return then
    // presses OK.
    type(QStringLiteral("quorvanta"));
    tab();
    type(QStringLiteral("  ") + typed);
    tab();
    type(typed + QStringLiteral("  "));
    press(Qt::Key_Return);
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("Senha Alterada com Sucesso ! "));
    EXPECT_EQ(stored().toString(), ScramblePassword(typed).value());
    EXPECT_EQ(CheckAdminPassword(typed).outcome, AdminPasswordCheck::Granted);
    // Dropping the trailing non-breaking space gives a password that is refused. This shows the
    // non-breaking space was stored.
    EXPECT_EQ(CheckAdminPassword(QStringLiteral("ação 12")).outcome, AdminPasswordCheck::WrongPassword);

    // Enter on the focused Sair leaves; it does not press OK.
    tab(2);
    // Two tabs from the confirmation box land on Sair.
    ASSERT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("Cancelar"))->hasFocus());
    press(Qt::Key_Return);
    // Still one message: the success message from before.
    EXPECT_EQ(testUi.messages.size(), 1);
    EXPECT_FALSE(screen && screen->isVisible());
    EXPECT_EQ(stored().toString(), ScramblePassword(typed).value());
}

TEST_F(TrocaSenhaScreen, BothNewPasswordBoxesTakeTenCharacters)
{
    using namespace typing;
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    type(QStringLiteral("quorvanta"));
    tab();
    // Both new boxes take ten characters: the keys stop there, a longer
    // paste is refused.
    type(QStringLiteral("segredo1234"));
    tab();
    paste(QStringLiteral("segredo1234"));
    // The paste into NovaSenha1 is refused with this message and inserts nothing.
    EXPECT_EQ(testUi.messages.value(0).text, "O texto não cabe neste campo, que aceita no máximo 10 caracteres !");
    EXPECT_TRUE(box("NovaSenha1")->text().isEmpty());
    type(QStringLiteral("segredo1234"));
    press(Qt::Key_Return);
    EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("Senha Alterada com Sucesso ! "));
    // Both boxes hold ten characters, so they match and "segredo123" is stored.
    EXPECT_EQ(stored().toString(), ScramblePassword(QStringLiteral("segredo123")).value());
}

TEST_F(TrocaSenhaScreen, SairUnloadsTheScreen)
{
    screen->findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
    // Sair queues a deferred deletion. Running it nulls the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(testUi.messages.isEmpty());
}

// These tests call TrocaSenha directly on the database. Its result carries changed, message, focus
// and style.
TEST(TrocaSenha, CharactersThatCannotBeScrambledAreRefusedAsInvalid)
{
    TestDb tdb;
    // A code that would fall below zero: "!" (33) forty places from the end.
    const QString longCurrent = QStringLiteral("!") + QString(39, QLatin1Char('z'));
    // The first pass runs against the seeded value and the second against NULL. Even NULL, which
    // accepts any non-empty current password, does not let this one through.
    for (bool nullStored : {false, true}) {
        if (nullStored) tdb.db().execute(QStringLiteral("UPDATE Controle SET controle6=NULL WHERE codigo=1"));
        const TrocaSenhaResult r =
            TrocaSenha(longCurrent, QStringLiteral("abcdef"), QStringLiteral("abcdef"), tdb.db());
        EXPECT_FALSE(r.changed);
        EXPECT_EQ(r.message, kInvalida);
        EXPECT_EQ(r.focus, SenhaBox::SenhaAtual);
    }
    // A new password that cannot be scrambled is never stored.
    for (const QString& nova : {QString(QChar(1)) + QStringLiteral("abcdef"), QStringLiteral("abc\u4E2Ddef")}) {
        const TrocaSenhaResult r = TrocaSenha(QStringLiteral("x"), nova, nova, tdb.db());
        EXPECT_FALSE(r.changed);
        EXPECT_EQ(r.message, kInvalida);
        EXPECT_EQ(r.focus, SenhaBox::NovaSenha);
    }
    EXPECT_TRUE(tdb.scalar(QStringLiteral("select controle6 from Controle where codigo=1")).isNull());
}

TEST(TrocaSenha, AMissingControlRowIsReportedNotTakenForSuccess)
{
    TestDb tdb;
    // With the row gone, an empty current password still gets the usual refusal.
    tdb.db().execute(QStringLiteral("DELETE FROM Controle"));
    // An empty current password is still refused first.
    EXPECT_EQ(TrocaSenha(QString(), QString(), QString(), tdb.db()).message, kInvalida);
    const TrocaSenhaResult r =
        TrocaSenha(QStringLiteral("quorvanta"), QStringLiteral("abcdef"), QStringLiteral("abcdef"), tdb.db());
    EXPECT_FALSE(r.changed);
    // Style 16, unlike the 0 used by the refusals.
    EXPECT_EQ(r.style, 16);
    EXPECT_EQ(r.message,
              QStringLiteral("Senha do administrador não encontrada: a tabela Controle não tem o registro 1 !"));
    // A count of 0 shows the change did not insert a row.
    EXPECT_EQ(tdb.count(QStringLiteral("Controle")), 0);
}

TEST(TrocaSenha, ADatabaseErrorIsShownAndTheScreenGoesOn)
{
    TestDb tdb;
    TestUi testUi;
    frmTrocaSenha screen;
    screen.findChild<QLineEdit*>(QStringLiteral("SenhaAtual"))->setText(QStringLiteral("quorvanta"));
    screen.findChild<QLineEdit*>(QStringLiteral("NovaSenha"))->setText(QStringLiteral("abcdef"));
    screen.findChild<QLineEdit*>(QStringLiteral("NovaSenha1"))->setText(QStringLiteral("abcdef"));
    // The connection string is saved so the same database can be reopened after the failure.
    const QString cs = tdb.connectionString();
    tdb.db().close();
    screen.SelecFile_Click();
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().style, 16);
    EXPECT_TRUE(testUi.lastMessage().text.startsWith(QStringLiteral("Erro no banco de dados:\n")));
    // The prefix is 24 characters long. A longer text therefore carries some error detail after
    // it.
    EXPECT_GT(testUi.lastMessage().text.size(), 24);
    // Once the database is back the same screen changes the password.
    tdb.db().open(cs);
    // The boxes kept their text after the failure, so a second click reuses it.
    screen.SelecFile_Click();
    EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("Senha Alterada com Sucesso ! "));
    EXPECT_EQ(CheckAdminPassword(QStringLiteral("abcdef")).outcome, AdminPasswordCheck::Granted);
}
