// The database-update dialog: what it shows, the choice of transfer and
// what it refuses.

#include "Staging.h"
#include "shell/OperationLock.h"
#include "support/TestDb.h"
#include "support/TestUi.h"
#include "update/frmAtualizaBD.h"

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Tries a QLabel, then a QLineEdit, then a QPushButton of that object name and returns the first
// match's text. When none exists it records a non-fatal failure and returns an empty string, so
// the test goes on and the comparison that follows fails too.
QString textOf(const frmAtualizaBD& f, const char* name)
{
    if (auto* l = f.findChild<QLabel*>(QLatin1String(name))) return l->text();
    if (auto* e = f.findChild<QLineEdit*>(QLatin1String(name))) return e->text();
    if (auto* b = f.findChild<QPushButton*>(QLatin1String(name))) return b->text();
    ADD_FAILURE() << "no control " << name;
    return QString();
}

// Title expected on the notices the dialog raises itself when SIM is refused.
const QString kTitle = QStringLiteral("Atualização de Banco de Dados");

}  // namespace

TEST(UpdateDialog, Controls)
{
    TestDb tdb;
    TestUi tui;
    frmAtualizaBD f;
    EXPECT_EQ(f.objectName(), QStringLiteral("frmAtualizaBD"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Quorvanta - Sistema de Pesquisa de Marcas"));
    EXPECT_EQ(textOf(f, "Label1"), QStringLiteral("Atualização do Banco de Dados"));
    EXPECT_EQ(textOf(f, "D"), QStringLiteral("Atualiza Banco de Dados ?"));
    EXPECT_EQ(textOf(f, "SelecFile"), QStringLiteral("SIM"));
    EXPECT_EQ(textOf(f, "Cancelar"), QStringLiteral("NÃO"));
    EXPECT_EQ(textOf(f, "Label4"), QStringLiteral("Número da Revista :"));
    EXPECT_EQ(textOf(f, "Label2"), QStringLiteral("Data da Revista :"));
    EXPECT_EQ(textOf(f, "Label8"), QStringLiteral("Número de Processos a Atualizar :"));
    EXPECT_EQ(textOf(f, "Label3"), QStringLiteral("Número de Processos Atualizados :"));
    EXPECT_EQ(textOf(f, "Label5"), QStringLiteral("Número de Novos Processos :"));
    EXPECT_EQ(textOf(f, "Label6"), QStringLiteral("Número de Novos Procuradores :"));
    EXPECT_EQ(textOf(f, "Label7"), QStringLiteral("Num Processos referenciados :"));
    // These are the seven boxes for the issue and the counters. Both the dialog and the box are
    // polished before the palette is read, so any style the dialog sets has reached the box. Each
    // box must then have a base colour of E0E0E0.
    for (const char* name : {"NumRevista", "DataRevista", "ProcsAtualizar", "NumProcs", "NumNewProcs", "NumProcuradores",
                             "NumProcsRef"}) {
        auto* e = f.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_TRUE(e) << name;
        f.ensurePolished();
        e->ensurePolished();
        EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0)) << name;
    }
    // Only NumRevista is checked as read-only. TypedIssueNumberIsIgnored writes into it from code
    // to show that its text has no effect on the transfer.
    EXPECT_TRUE(f.findChild<QLineEdit*>(QStringLiteral("NumRevista"))->isReadOnly());
}

TEST(UpdateDialog, ActivationShowsLastAppliedAndStagedIssue)
{
    TestDb tdb;
    TestUi tui;
    registerIssue(2150, QDate(2012, 4, 24));
    stageRow(1, 81000001, 2150, QStringLiteral("400"));
    frmAtualizaBD f;
    f.Form_Activate();
    // 2150 is registered without the trailing flag, so no issue counts as applied yet and the
    // label reads "nenhuma".
    EXPECT_EQ(textOf(f, "LblRPI"), QStringLiteral("Última RPI atualizada : nenhuma"));
    EXPECT_EQ(textOf(f, "NumRevista"), QStringLiteral("2150"));
    // The staged issue's date is shown as dd/MM/yyyy.
    EXPECT_EQ(textOf(f, "DataRevista"), QStringLiteral("24/04/2012"));
    EXPECT_EQ(textOf(f, "D"), QStringLiteral("Atualiza Banco de Dados ?"));

    // The first issue can be applied; the dialog closes at the end.
    f.show();
    // SelecFile_Click runs the whole transfer before it returns, so the result, the visibility and
    // the counters can be checked straight after it.
    f.SelecFile_Click();
    EXPECT_EQ(f.lastResult(), TransferResult::Done);
    // A finished transfer hides the dialog with Accepted.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(textOf(f, "NumProcs"), QStringLiteral("1"));
    EXPECT_EQ(textOf(f, "NumNewProcs"), QStringLiteral("1"));
    EXPECT_EQ(textOf(f, "ProcsAtualizar"), QStringLiteral("1"));
    // Shown again (the same window): counters start empty.
    f.show();
    // Showing the same object again empties the counters filled by the last run.
    EXPECT_EQ(textOf(f, "NumProcs"), QString());
    f.hide();

    // A new showing reads the database again: the issue is now the last
    // applied, and is still the staged one.
    frmAtualizaBD g;
    // A new dialog reads the database again: 2150 is now the last applied issue, and its staged
    // row is still there.
    g.Form_Activate();
    EXPECT_EQ(textOf(g, "LblRPI"), QStringLiteral("Última RPI atualizada : 2150 de 24/04/2012"));
    EXPECT_EQ(textOf(g, "NumRevista"), QStringLiteral("2150"));
    // Across both dialogs only the final notice appeared. Activating g raised no message.
    EXPECT_TRUE(tui.messages.size() == 1 && tui.lastMessage().text == QStringLiteral("Final de Atualização"));
}

TEST(UpdateDialog, NothingToApply)
{
    TestDb tdb;
    TestUi tui;
    registerIssue(2150, QDate(2012, 4, 24), 1);
    frmAtualizaBD f;
    f.show();
    f.Form_Activate();
    EXPECT_EQ(textOf(f, "NumRevista"), QString());
    EXPECT_NE(textOf(f, "D"), QStringLiteral("Atualiza Banco de Dados ?"));
    // SIM raises the notice already shown in D as the only message, with kTitle, and the dialog
    // stays open.
    f.SelecFile_Click();
    ASSERT_EQ(tui.messages.size(), 1);
    EXPECT_EQ(tui.lastMessage().text, textOf(f, "D"));
    EXPECT_EQ(tui.lastMessage().title, kTitle);
    EXPECT_TRUE(f.isVisible());

    // Staged rows whose issue has no Revistas row.
    tui.clear();
    // Staged rows point at 2151, which has no Revistas row. The number is shown without a date,
    // and SIM is refused with a message naming 2151. Neither Processos nor RevProcs gets a row.
    stageRow(1, 81000001, 2151, QStringLiteral("400"));
    f.Form_Activate();
    EXPECT_EQ(textOf(f, "NumRevista"), QStringLiteral("2151"));
    EXPECT_EQ(textOf(f, "DataRevista"), QString());
    EXPECT_TRUE(textOf(f, "D").contains(QStringLiteral("2151")));
    f.SelecFile_Click();
    ASSERT_EQ(tui.messages.size(), 1);
    EXPECT_TRUE(tui.lastMessage().text.contains(QStringLiteral("2151")));
    EXPECT_EQ(tdb.count(QStringLiteral("Processos")), 0);
    EXPECT_EQ(tdb.count(QStringLiteral("RevProcs")), 0);
    EXPECT_TRUE(f.isVisible());
}

TEST(UpdateDialog, RefusesStagingOfMoreThanOneIssue)
{
    TestDb tdb;
    TestUi tui;
    registerIssue(2150, QDate(2012, 4, 24));
    registerIssue(2151, QDate(2012, 5, 1));
    stageRow(1, 81000001, 2150, QStringLiteral("400"));
    stageRow(2, 81000002, 2151, QStringLiteral("400"));
    // With rows of 2150 and 2151 staged, the notice lists both numbers, and NumRevista shows 2150.
    const QString notice = QStringLiteral("Os processos lidos são de mais de uma RPI (2150, 2151): leia a revista novamente.");
    frmAtualizaBD f;
    f.show();
    f.Form_Activate();
    EXPECT_EQ(textOf(f, "NumRevista"), QStringLiteral("2150"));
    EXPECT_EQ(textOf(f, "D"), notice);
    f.SelecFile_Click();
    ASSERT_EQ(tui.messages.size(), 1);
    EXPECT_EQ(tui.lastMessage().text, notice);
    EXPECT_EQ(tui.lastMessage().title, kTitle);
    EXPECT_EQ(tdb.count(QStringLiteral("RevProcs")), 0);
    // The refusal leaves 2150 unapplied as well as writing no entries.
    EXPECT_EQ(valueOf(QStringLiteral("SELECT atualizado FROM Revistas WHERE revista=2150")).toInt(), 0);
    EXPECT_TRUE(f.isVisible());
}

TEST(UpdateDialog, ChoosesTransferByStagedIssue)
{
    // Below 2220 the text-layout transfer (no petition columns written);
    // from 2220 the petition transfer (the petition attorney key always set).
    for (int issue : {2219, 2220}) {
        // Both fixtures are declared inside the loop, so each issue runs against a fresh database.
        TestDb tdb;
        TestUi tui;
        registerIssue(issue, QDate(2013, 7, 2));
        // Both issues stage the same codserv, 3371. Only the transfer used from 2220 copies it
        // into RevProcs.
        stageRow(1, 81000001, issue, QStringLiteral("400"), {{"codserv", QStringLiteral("3371")}});
        frmAtualizaBD f;
        f.Form_Activate();
        f.SelecFile_Click();
        ASSERT_EQ(f.lastResult(), TransferResult::Done) << issue;
        const QVariant key = valueOf(QStringLiteral("SELECT codprocuradorpeticao FROM RevProcs"));
        const QVariant codserv = valueOf(QStringLiteral("SELECT codserv FROM RevProcs"));
        // For 2219 the text-layout transfer leaves both petition columns null. For 2220 the key is
        // 0 and codserv is copied.
        if (issue == 2219) {
            EXPECT_TRUE(key.isNull());
            EXPECT_TRUE(codserv.isNull());
        } else {
            EXPECT_EQ(key.toInt(), 0);
            EXPECT_EQ(codserv.toString(), QStringLiteral("3371"));
        }
    }
}

TEST(UpdateDialog, TypedIssueNumberIsIgnored)
{
    TestDb tdb;
    TestUi tui;
    // Issue 2100 applied earlier, with an entry of its own.
    registerIssue(2100, QDate(2011, 6, 7), 1);
    // 2100 already has one RevProcs entry. If it were reapplied, a redo question would appear and
    // that entry could be replaced.
    tdb.db().execute(QStringLiteral("INSERT INTO RevProcs (processo, rpi, despacho) VALUES (81000009, 2100, '400')"));
    registerIssue(2150, QDate(2012, 4, 24));
    stageRow(1, 81000001, 2150, QStringLiteral("400"));
    frmAtualizaBD f;
    f.Form_Activate();
    // Typing an applied issue into NumRevista must not redirect the transfer. The staged 2150 is
    // applied and 2100 is left as it was.
    f.findChild<QLineEdit*>(QStringLiteral("NumRevista"))->setText(QStringLiteral("2100"));
    f.SelecFile_Click();
    EXPECT_EQ(f.lastResult(), TransferResult::Done);
    // No redo question for 2100, its entry kept, 2150 applied.
    ASSERT_EQ(tui.messages.size(), 1);
    EXPECT_EQ(tui.lastMessage().text, QStringLiteral("Final de Atualização"));
    EXPECT_EQ(valueOf(QStringLiteral("SELECT count(*) FROM RevProcs WHERE rpi=2100")).toInt(), 1);
    EXPECT_EQ(valueOf(QStringLiteral("SELECT count(*) FROM RevProcs WHERE rpi=2150")).toInt(), 1);
}

TEST(UpdateDialog, IgnoresButtonsCloseAndEscWhileRunning)
{
    TestDb tdb;
    TestUi tui;
    // 2150 is marked as applied and has a staged row, so SIM first asks the redo question. The
    // hook below runs while that question waits.
    registerIssue(2150, QDate(2012, 4, 24), 1);
    stageRow(1, 81000001, 2150, QStringLiteral("400"));
    frmAtualizaBD f;
    f.show();
    f.Form_Activate();
    bool checked = false;
    // While the redo question is up, the transfer is running.
    tui.onMessage = [&](const RecordedMessage& m) {
        // The hook acts only on the redo question, not on the final notice. Every way to close or
        // restart the dialog is tried while the run is in progress.
        if (!m.text.startsWith(QStringLiteral("RPI já foi"))) return;
        EXPECT_TRUE(f.running());
        f.Cancelar_Click();
        f.reject();
        f.close();
        QTest::keyClick(&f, Qt::Key_Escape);
        // A second SIM during the run must not start another transfer. The dialog stays visible
        // and SIM stays disabled.
        f.SelecFile_Click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("SelecFile"))->isEnabled());
        checked = true;
    };
    // OK answers the redo question, so the run goes on to the final notice.
    tui.msgAnswers.push_back(vb::OK);
    f.SelecFile_Click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(f.lastResult(), TransferResult::Done);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(tdb.count(QStringLiteral("RevProcs")), 1);
    // Two messages only: the question and the final one.
    EXPECT_EQ(tui.messages.size(), 2);
}

TEST(UpdateDialog, CancelAtRedoQuestionKeepsDialogOpen)
{
    TestDb tdb;
    TestUi tui;
    registerIssue(2150, QDate(2012, 4, 24), 1);
    stageRow(1, 81000001, 2150, QStringLiteral("400"));
    frmAtualizaBD f;
    f.show();
    f.Form_Activate();
    // Cancel at the redo question ends the run as Cancelled and writes nothing. SIM is enabled
    // again and the dialog stays open.
    tui.msgAnswers.push_back(vb::Cancel);
    f.SelecFile_Click();
    EXPECT_EQ(f.lastResult(), TransferResult::Cancelled);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("SelecFile"))->isEnabled());
    EXPECT_EQ(tdb.count(QStringLiteral("Processos")), 0);
    // NÃO closes it.
    f.Cancelar_Click();
    EXPECT_FALSE(f.isVisible());
}

TEST(UpdateDialog, FailedTransferStaysOpenWithNothingCounted)
{
    TestDb tdb;
    TestUi tui;
    registerIssue(2150, QDate(2012, 4, 24));
    // Row 1 carries a new attorney, NOVO, so a completed run would count a new procurador. The
    // zeros below show the counters are reset when the run is rolled back.
    stageRow(1, 81000001, 2150, QStringLiteral("400"), {{"procurador", QStringLiteral("NOVO")}});
    stageRow(2, 81000002, 2150, QStringLiteral("400"));
    // The links cannot be written: the run fails after every row was applied.
    stageCitation(1, 81000009, 2, 2150);
    // The citation for row 2 needs RevProcRef. With the table dropped, writing the links fails
    // after the rows were applied, and the whole transfer is undone: no Processos rows, and 2150
    // is still unapplied.
    tdb.db().execute(QStringLiteral("DROP TABLE RevProcRef"));
    // Shown while another desk applies; that desk is killed, and SIM pressed.
    DbConnection deskA, deskC;
    deskA.open(tdb.connectionString());
    // deskA takes the apply lock before the dialog is shown. It is closed before SIM, so its lock
    // must not block or be named: D still holds the prompt when the error appears.
    OperationLock applying(kApplyingIssue, deskA);
    frmAtualizaBD f;
    f.show();
    auto* d = f.findChild<QLabel*>(QStringLiteral("D"));
    auto* sim = f.findChild<QPushButton*>(QStringLiteral("SelecFile"));
    deskA.close();
    QString whenItFailed;
    // Records D's text at the moment the error message is raised.
    tui.onMessage = [&](const RecordedMessage&) { whenItFailed = d->text(); };
    QTest::mouseClick(sim, Qt::LeftButton);
    EXPECT_EQ(whenItFailed, QStringLiteral("Atualiza Banco de Dados ?"));
    EXPECT_EQ(d->text(), QStringLiteral("Atualiza Banco de Dados ?"));
    EXPECT_EQ(f.lastResult(), TransferResult::Failed);
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(tui.messages.size(), 1);
    EXPECT_EQ(tui.lastMessage().icon(), 16);
    EXPECT_EQ(textOf(f, "NumProcs"), QStringLiteral("0"));
    EXPECT_EQ(textOf(f, "NumNewProcs"), QStringLiteral("0"));
    EXPECT_EQ(textOf(f, "NumProcuradores"), QStringLiteral("0"));
    EXPECT_EQ(tdb.count(QStringLiteral("Processos")), 0);
    EXPECT_EQ(valueOf(QStringLiteral("SELECT atualizado FROM Revistas WHERE revista=2150")).toInt(), 0);
    EXPECT_TRUE(sim->isEnabled());

    // Refused for a desk at work: it is named; none is once nothing can be read.
    deskC.open(tdb.connectionString());
    // A live connection holding the read lock is named in D when SIM is pressed.
    OperationLock reading(kReadingIssue, deskC);
    QTest::mouseClick(sim, Qt::LeftButton);
    EXPECT_TRUE(d->text().startsWith(QStringLiteral("Outra estação (nesta máquina) está lendo uma RPI")));
    // With the test database's own connection closed, the lock cannot be checked. D goes back to
    // the prompt instead of naming a desk.
    tdb.db().close();
    QTest::mouseClick(sim, Qt::LeftButton);
    EXPECT_EQ(d->text(), QStringLiteral("Atualiza Banco de Dados ?"));
}

TEST(UpdateDialog, EveryStateIsShownWholeWithTheBoxesAtTheirHeight)
{
    TestDb tdb;
    TestUi tui;
    DbConnection other;
    other.open(tdb.connectionString());
    registerIssue(2150, QDate(2012, 4, 24), 1);
    frmAtualizaBD f;
    auto* d = f.findChild<QLabel*>(QStringLiteral("D"));
    // Every showing must fit inside this available area of the dialog's screen.
    const QRect screen = f.screen()->availableGeometry();
    // Every showing grows about the centre where the first one was placed.
    QPoint centre;
    auto expectWhole = [&](const QString& state) {
        SCOPED_TRACE(state.toStdString());
        f.show();
        EXPECT_TRUE(d->text().startsWith(state)) << d->text().toStdString();
        // D must be tall enough for its wrapped text at its current width, and each box at least
        // as tall as its size hint.
        EXPECT_GE(d->height(), d->heightForWidth(d->width()));
        for (auto* e : f.findChildren<QLineEdit*>())
            EXPECT_GE(e->height(), e->sizeHint().height()) << e->objectName().toStdString();
        EXPECT_TRUE(screen.contains(f.frameGeometry()));
        if (centre.isNull()) centre = f.geometry().center();
        EXPECT_LE((f.geometry().center() - centre).manhattanLength(), 2);
        f.hide();
    };
    // The four states are shown in turn: nothing to apply, another desk reading, another desk
    // applying with 2151 staged, then the prompt once both locks have gone out of scope.
    expectWhole(QStringLiteral("Não há RPI lida para atualizar: leia uma revista antes."));
    {
        OperationLock reading(kReadingIssue, other);
        expectWhole(QStringLiteral("Outra estação (nesta máquina) está lendo uma RPI desde "));
    }
    stageRow(1, 81000001, 2151, QStringLiteral("400"));
    registerIssue(2151, QDate(2012, 5, 1));
    {
        OperationLock applying(kApplyingIssue, other);
        expectWhole(
            QStringLiteral("Outra estação (nesta máquina) está atualizando o banco de dados com uma RPI desde "));
    }
    expectWhole(QStringLiteral("Atualiza Banco de Dados ?"));
}

TEST(UpdateDialog, OnlyTheIssueShownIsAppliedAnotherOneIsAskedAboutWithNoLockHeld)
{
    TestDb tdb;
    TestUi tui;
    // Another desk, reading issues into staging.
    DbConnection other;
    other.open(tdb.connectionString());
    // Stands for another desk reading an issue: staging is emptied, the issue is upserted as
    // unapplied, and one row is staged. The date is given as dd.MM.yyyy for SQL, and the dialog
    // shows it as dd/MM/yyyy.
    auto otherReads = [&](int issue, const QString& date) {
        other.execute(QStringLiteral("DELETE FROM RPI"));
        other.execute(QStringLiteral("UPDATE OR INSERT INTO Revistas (revista, rdata, atualizado) VALUES (%1, '%2', 0) "
                                     "MATCHING (revista)")
                          .arg(issue)
                          .arg(date));
        other.execute(
            QStringLiteral("INSERT INTO RPI (codigo, processo, revista, despacho) VALUES (1, 81000001, %1, '400')")
                .arg(issue));
    };
    const QString askedAgain = QStringLiteral(
        "A RPI lida não é mais a que esta tela mostrava: outra estação leu a RPI %1, de %2. Nada foi alterado no "
        "banco de dados.\n\nAtualiza Banco de Dados com a RPI %1 ?");
    // Runs once: std::exchange empties it before the call, so a second redo question would not
    // repeat the read.
    std::function<void()> duringRedoQuestion;
    QList<bool> lockFreeWhileAsked;
    bool trying = false;
    tui.onMessage = [&](const RecordedMessage& m) {
        if (m.text.startsWith(QStringLiteral("RPI já foi")) && duringRedoQuestion)
            std::exchange(duringRedoQuestion, {})();
        // Taking the lock from inside the hook may raise the other desk's own refusal message,
        // which re-enters the hook. The trying flag keeps that nested message from being recorded.
        // True means the dialog held no apply lock while it asked.
        if (m.text.startsWith(QStringLiteral("A RPI lida não é mais")) && !std::exchange(trying, true)) {
            lockFreeWhileAsked << OperationLock(kApplyingIssue, other).held();
            trying = false;
        }
    };
    // Nothing was written: there are no entries, and only 2140 is marked as applied.
    auto nothingWritten = [&] {
        EXPECT_EQ(tdb.count(QStringLiteral("RevProcs")), 0);
        EXPECT_EQ(valueOf(QStringLiteral("SELECT count(*) FROM Revistas WHERE atualizado = 1")).toInt(), 1);
    };
    registerIssue(2140, QDate(2012, 2, 14), 1);
    otherReads(2150, QStringLiteral("24.04.2012"));
    frmAtualizaBD f;
    f.show();
    // Showing the dialog alone fills NumRevista with the staged 2150, with no explicit
    // Form_Activate call.
    EXPECT_EQ(textOf(f, "NumRevista"), QStringLiteral("2150"));

    // Issue 2151 is read before SIM: it is shown and asked about; "Não"
    // writes nothing.
    otherReads(2151, QStringLiteral("01.05.2012"));
    tui.msgAnswers = {vb::No};
    f.SelecFile_Click();
    EXPECT_EQ(f.lastResult(), TransferResult::Cancelled);
    ASSERT_EQ(tui.messages.size(), 1);
    EXPECT_EQ(tui.lastMessage().text, askedAgain.arg(2151).arg(QStringLiteral("01/05/2012")));
    EXPECT_EQ(textOf(f, "NumRevista") + ' ' + textOf(f, "DataRevista"), QStringLiteral("2151 01/05/2012"));
    nothingWritten();

    // The same issue read again with another date.
    tui.clear();
    // The same number read again with a new date also counts as a different issue and is asked
    // about again.
    otherReads(2151, QStringLiteral("02.05.2012"));
    tui.msgAnswers = {vb::No};
    f.SelecFile_Click();
    ASSERT_EQ(tui.messages.size(), 1);
    EXPECT_EQ(tui.lastMessage().text, askedAgain.arg(2151).arg(QStringLiteral("02/05/2012")));
    nothingWritten();

    // Issue 2151 was applied before: while the redo question waits, with no
    // lock held, another issue is read. It is found once the lock is taken,
    // and asked about once the lock is let go.
    tui.clear();
    // 2151 is marked as applied, so SIM asks the redo question first. While that question waits,
    // 2152 is read. After OK, the change is found once the lock is taken, the lock is released,
    // and No to the new question cancels the run.
    tdb.db().execute(QStringLiteral("UPDATE Revistas SET atualizado = 1 WHERE revista = 2151"));
    duringRedoQuestion = [&] { otherReads(2152, QStringLiteral("08.05.2012")); };
    tui.msgAnswers = {vb::OK, vb::No};
    f.SelecFile_Click();
    EXPECT_EQ(f.lastResult(), TransferResult::Cancelled);
    ASSERT_EQ(tui.messages.size(), 2) << tui.messages.value(2).text.toStdString();
    EXPECT_EQ(tui.lastMessage().text, askedAgain.arg(2152).arg(QStringLiteral("08/05/2012")));
    EXPECT_EQ(tdb.count(QStringLiteral("RevProcs")), 0);
    // One entry per "asked again" message across the three runs, and the apply lock was free each
    // time.
    EXPECT_EQ(lockFreeWhileAsked, (QList<bool>{true, true, true}));
}
