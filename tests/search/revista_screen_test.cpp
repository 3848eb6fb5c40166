// The journal-issue search screen: its controls, the checks of its boxes as
// the focus leaves them, refused searches, and searches run against a
// filled database.
#include "SearchFixture.h"
#include "ShownScreen.h"
#include "search/ResultGrid.h"
#include "search/SearchChecks.h"
#include "search/frmPesquisaRevista.h"
#include "support/TestUi.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace searchfixture;

namespace {

const QString kTitle = QStringLiteral("Pesquisa por Revista");

struct Shown : ShownScreen<frmPesquisaRevista> {
    // Number of rows in the page now loaded, read from the recordset rather than the grid; the
    // paging test shows a page of 1000 out of 1200 entries.
    int rows() { return f->MarcaRevista().recordset().recordCount(); }
    // One field of a loaded row as text, looked up by field name; row counts from 0.
    QString at(int row, const char* column) { return f->MarcaRevista().recordset().at(row, column).toString(); }
    // Text the grid model displays at row and col, so formatting is checked apart from the raw
    // field: the date field shows as 10/04/2017.
    QString cell(int row, int col) { return f->gridModel()->data(f->gridModel()->index(row, col)).toString(); }
    // One field of every loaded row, in row order. For example, column("codigo") gives
    // {"10","20","25","30"} in the stored-order test.
    QStringList column(const char* name)
    {
        QStringList l;
        for (int r = 0; r < rows(); ++r) l << at(r, name);
        return l;
    }
};

// The export and print of the page, caught.
struct Output {
    // Each list gets one title per call of its hook, so a test can check the text and that the
    // hook ran exactly once.
    QStringList exported, printed;
    // Orientation passed to the last showReport call; it stays 0 when nothing was printed.
    int orientation = 0;
    // The hooks in place before construction are saved here so the destructor can put them back.
    // Otherwise a later test would still call lambdas that capture this Output after it is gone.
    decltype(SearchHooks::exportToExcel) savedExport = SearchHooks::exportToExcel;
    decltype(SearchHooks::showReport) savedReport = SearchHooks::showReport;
    Output()
    {
        // Both replacements capture this, so any Exportar_Click or VisImp_Click must happen while
        // the Output on the stack is alive.
        SearchHooks::exportToExcel = [this](const QString& title, Recordset&) { exported << title; };
        SearchHooks::showReport = [this](DataControl&, const QString& title, int o) {
            printed << title;
            orientation = o;
        };
    }
    ~Output()
    {
        // Restoring in the destructor limits the replacement to the scope of the Output object.
        SearchHooks::exportToExcel = savedExport;
        SearchHooks::showReport = savedReport;
    }
};

// count processes from first, each with one entry in the issue.
void addEntries(TestDb& t, int first, int count, int issue)
{
    // One server-side loop in a single statement inserts every row instead of count separate
    // statements. processo runs from first to first+count-1, and every row gets the same issue,
    // dispatch IPAS009 and codprocurador 0 in both tables. For example, addEntries(t, 10000000,
    // 1200, 2400) gives 1200 entries, one more page than the 1000 the first page holds.
    t.db().execute(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                                  "INSERT INTO Processos (processo, revista, despacho, marca, titular, codprocurador) "
                                  "VALUES (%2 + :i, %3, 'IPAS009', 'MARCA', 'TITULAR', 0); "
                                  "INSERT INTO RevProcs (processo, rpi, despacho) VALUES (%2 + :i, %3, 'IPAS009'); "
                                  "i = i + 1; END END")
                       .arg(count)
                       .arg(first)
                       .arg(issue));
}

void addEntry(TestDb& t, int codigo, int processo, int rpi, const QString& despacho)
{
    // Only the entry row is written, with an explicit codigo, which the search orders by. This
    // lets a test set the row order apart from processo; the process row is added separately.
    t.db().execute(QStringLiteral("INSERT INTO RevProcs (codigo, processo, rpi, despacho) VALUES (%1, %2, %3, '%4')")
                       .arg(codigo)
                       .arg(processo)
                       .arg(rpi)
                       .arg(despacho));
}

}  // namespace

TEST(frmPesquisaRevista, LoadsWithItsControlsAndDefaults)
{
    TestDb t;
    TestUi u;
    Shown s;
    // Controls are found by object name, so renaming a widget in the form breaks these lookups.
    // "Desp" and "NCL" are each shared by three line edits, told apart by index.
    EXPECT_EQ(s->objectName(), "frmPesquisaRevista");
    EXPECT_EQ(s->windowTitle(), "Quorvanta - Sistema de Pesquisa de Marcas");
    EXPECT_EQ(s->Label1()->text(), kTitle);
    EXPECT_EQ(s->findChild<QLabel*>("txt234")->text(), "Revista :");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame3")->title(), "Despacho");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame2")->title(), "NCL");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame1")->title(), "CNPJ, CPF ou # INPI");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame4")->title(), "Procurador");
    EXPECT_EQ(s->Afinidade()->text(), "Incluir Classificação Antiga");
    EXPECT_FALSE(s->Afinidade()->isChecked());
    EXPECT_EQ(s->NumRevista()->maxLength(), 4);
    EXPECT_EQ(s->NumCNPJ()->maxLength(), 14);
    EXPECT_EQ(s->NomeProcurador()->maxLength(), 100);
    EXPECT_EQ(s->findChildren<QLineEdit*>("Desp").size(), 3);
    EXPECT_EQ(s->findChildren<QLineEdit*>("NCL").size(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(s->Desp(i)->maxLength(), 7);
        EXPECT_EQ(s->NCL(i)->maxLength(), 2);
        // Each Desp box carries its 1-based position in an "Index" property, the same numbering
        // CheckDesp reports in a refusal.
        EXPECT_EQ(s->Desp(i)->property("Index").toInt(), i);
    }
    for (int i = 0; i < 2; ++i) {
        // Index 0 of each radio pair is the exact option and index 1 the partial one.
        EXPECT_EQ(s->OptCNPJ(i)->text(), i ? "Parcial" : "Exato");
        EXPECT_EQ(s->OptLocation(i)->text(), i ? "Parcial" : "Exato");
    }
    EXPECT_TRUE(s->OptCNPJ(0)->isChecked());
    EXPECT_TRUE(s->OptLocation(0)->isChecked());
    for (const char* name : {"MarcaRevista", "GridMarcaRevista", "TotProcLbl", "LblAviso", "NextRegs", "PrevRegs",
                             "Exportar", "VisImp", "Sair", "Pesquisar", "Escritório", "Label2", "Label3"})
        EXPECT_NE(s->findChild<QObject*>(name), nullptr) << name;
    // The page buttons start hidden; the paging test shows NextRegs appearing once a search has
    // more rows than one page.
    EXPECT_TRUE(s->NextRegs()->isHidden());
    EXPECT_TRUE(s->PrevRegs()->isHidden());
    EXPECT_TRUE(u.messages.isEmpty());
}

TEST(frmPesquisaRevista, ARefusedBoxKeepsTheFocusAndSwallowsTheClick)
{
    TestDb t;
    TestUi u;
    Shown s;
    // The issue is filled first so the final click on Pesquisar passes the issue check and reaches
    // the checks of the other boxes.
    s->NumRevista()->setText("2400");

    // A code is upper-cased as its box is left; the same code elsewhere is refused.
    s.type(s->Desp(1), "ipas009");
    // Clicking another box takes the focus from Desp(1), and that is what runs its leave check.
    QTest::mouseClick(s->Desp(3), Qt::LeftButton);
    EXPECT_EQ(s->Desp(1)->text(), "IPAS009");
    EXPECT_TRUE(u.messages.isEmpty());
    // setText puts mixed case straight into the box. The leave check upper-cases it before
    // comparing, finds the same code in Desp(1) and refuses.
    s->Desp(3)->setText("Ipas009");
    // The click that takes the focus from Desp(3) is refused. The focus stays put and the click
    // never reaches the search, so WhereClause stays empty.
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    EXPECT_EQ(texts(u), QStringList{"Despacho já selecionado !"});
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_EQ(u.lastMessage().title, kTitle);
    // The text is upper-cased even though the check refused it.
    EXPECT_EQ(s->Desp(3)->text(), "IPAS009");
    EXPECT_EQ(QApplication::focusWidget(), s->Desp(3));
    EXPECT_TRUE(s->WhereClause.isEmpty());
    // While the refused box holds the focus, a click on any other control is swallowed too, so the
    // partial option stays unchecked.
    QTest::mouseClick(s->OptCNPJ(1), Qt::LeftButton);
    EXPECT_TRUE(s->OptCNPJ(0)->isChecked());
    // Cleared so the duplicate does not refuse the final search again.
    s->Desp(3)->clear();

    // Classes: 5 and 05 are one class; 0 gets one message only.
    s.type(s->NCL(1), "5");
    s.type(s->NCL(2), "05");
    u.clear();
    // Tabbing out of NCL(2) runs its check; "05" and "5" are compared as numbers, so they count as
    // one class.
    QTest::keyClick(s->NCL(2), Qt::Key_Tab);
    EXPECT_EQ(texts(u), QStringList{"NCL já selecionado !"});
    EXPECT_EQ(QApplication::focusWidget(), s->NCL(2));
    // "0" is numeric but not a valid class; exactly one message is expected, so the refusal must
    // not be shown twice.
    s->NCL(2)->setText("0");
    u.clear();
    QTest::mouseClick(s->NumCNPJ(), Qt::LeftButton);
    EXPECT_EQ(texts(u), QStringList{"Número de NCL inválido !"});
    EXPECT_EQ(QApplication::focusWidget(), s->NCL(2));
    s->NCL(2)->setText("-5");
    u.clear();
    QTest::mouseClick(s->NumCNPJ(), Qt::LeftButton);
    EXPECT_EQ(texts(u), QStringList{"Número de NCL inválido !"});
    // A value that is not a number gets its own message, distinct from the one for a number out of
    // range such as -5.
    s->NCL(2)->setText("x");
    u.clear();
    QTest::mouseClick(s->NumCNPJ(), Qt::LeftButton);
    EXPECT_EQ(texts(u), QStringList{"NCL tem que ser numérico !"});
    // Cleared; NCL(1) keeps "5" for the final search.
    s->NCL(2)->clear();

    // The hyphen is refused because the tax-id box takes digits only.
    s.type(s->NumCNPJ(), "12-34");
    u.clear();
    QTest::mouseClick(s->NomeProcurador(), Qt::LeftButton);
    EXPECT_EQ(texts(u), QStringList{searchchecks::kTaxIdDigits});
    EXPECT_EQ(QApplication::focusWidget(), s->NumCNPJ());
    s->NumCNPJ()->clear();

    // "9e99" parses as a floating number, but the issue must be a whole number. The refusal comes
    // on the Pesquisar click and leaves WhereClause empty.
    s.type(s->NumRevista(), "9e99");
    u.clear();
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    EXPECT_EQ(texts(u), QStringList{"Número da Revista tem que ser numérico !"});
    EXPECT_EQ(QApplication::focusWidget(), s->NumRevista());
    EXPECT_TRUE(s->WhereClause.isEmpty());

    // Once every box is right the click goes through.
    s->NumRevista()->setText("2400");
    u.clear();
    // With issue 2400, IPAS009 left in Desp(1) and 5 in NCL(1), the condition lists the issue,
    // then the single code with =, then the class in parentheses. The empty database yields the
    // not-found message.
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    EXPECT_EQ(s->WhereClause, " rp.rpi = 2400 AND rp.despacho ='IPAS009' AND (r.nclclasse in(5))");
    // DespText and NclText keep the codes and classes as this search read them; the export and
    // print titles use them later.
    EXPECT_EQ(s->DespText, "IPAS009");
    EXPECT_EQ(s->NclText, "5");
    EXPECT_EQ(texts(u), QStringList{"Não foi encontrada nenhum Processo que atendesse à pesquisa !"});
    EXPECT_EQ(u.lastMessage().title, kTitle);
}

TEST(frmPesquisaRevista, ARefusedSearchChangesNothingThePagesRun)
{
    TestDb t;
    TestUi u;
    // 1200 entries in issue 2400: one full page of 1000 and 200 more on the next page.
    addEntries(t, 10000000, 1200, 2400);
    Shown s;
    s->NumRevista()->setText("2400");
    // Calling the handler directly skips the focus-leave checks, leaving only the checks the
    // search itself makes.
    s->Pesquisar_Click();
    EXPECT_EQ(s.rows(), 1000);
    EXPECT_FALSE(s->NextRegs()->isHidden());
    EXPECT_EQ(texts(u).last(), "Foram encontrados mais de 1000 Processos que atendem à pesquisa, porém só estão sendo "
                               "mostrados os primeiros 1000 !");
    EXPECT_EQ(u.lastMessage().title, kTitle);
    // The first page keeps the normal pointer.
    EXPECT_FALSE(u.pointerHistory.contains(vb::Hourglass));
    EXPECT_EQ(u.pointer(), vb::Default);

    // No issue: refused before the status line is touched.
    s->NumRevista()->clear();
    // A code is filled so the missing-issue refusal is seen to win over every other box.
    s->Desp(1)->setText("IPAS158");
    u.clear();
    s->Pesquisar_Click();
    EXPECT_EQ(texts(u), QStringList{"Número da Revista é obrigatório !"});
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_EQ(QApplication::focusWidget(), s->NumRevista());
    // The status line still describes the first page, because this refusal comes before the status
    // line is reset.
    EXPECT_EQ(s->TotProcLbl()->text(), "Mostrando Processos de ordem 1 a 1000");

    // Refused at the tax id: the status line is reset, the rest stays.
    s->NumRevista()->setText("2399");
    s->NCL(1)->setText("9");
    s->NumCNPJ()->setText("1234");
    s->OptCNPJ(1)->setChecked(true);
    u.clear();
    // Issue 2399 and class 9 pass, so the refusal comes at the four-digit partial tax id.
    // WhereClause, DespText and NclText stay those of the first search, which had no code or
    // class.
    s->Pesquisar_Click();
    EXPECT_EQ(texts(u), QStringList{searchchecks::kTaxIdPartialLength});
    EXPECT_EQ(QApplication::focusWidget(), s->NumCNPJ());
    EXPECT_EQ(s->TotProcLbl()->text(), resultgrid::kStatusZero);
    EXPECT_EQ(s->WhereClause, " rp.rpi = 2400");
    EXPECT_TRUE(s->DespText.isEmpty());
    EXPECT_TRUE(s->NclText.isEmpty());
    EXPECT_FALSE(s->NextRegs()->isHidden());

    // Refused at the attorney.
    s->NumCNPJ()->clear();
    s->NomeProcurador()->setText("abc");
    // A partial attorney search with three characters is refused.
    s->OptLocation(1)->setChecked(true);
    u.clear();
    s->Pesquisar_Click();
    EXPECT_EQ(texts(u), QStringList{"Para pesquisas não exatas, é necessário um mínimo de 4 caracteres para o Nome "
                                    "do Procurador !"});
    EXPECT_EQ(QApplication::focusWidget(), s->NomeProcurador());
    EXPECT_EQ(s->WhereClause, " rp.rpi = 2400");

    // The page buttons still run the last search that passed, with the hourglass.
    u.clear();
    // NextRegs uses the stored WhereClause " rp.rpi = 2400", not the boxes, which now hold 2399
    // and class 9. The page query skips 1000 rows and returns the remaining 200.
    s->NextRegs_Click();
    EXPECT_EQ(s.rows(), 200);
    EXPECT_EQ(s->MarcaRevista().RecordSource,
              resultgrid::PageQuery(1000, issuesearch::kSelectList, " rp.rpi = 2400", " ORDER BY rp.codigo"));
    EXPECT_TRUE(u.pointerHistory.contains(vb::Hourglass));
    EXPECT_EQ(u.pointer(), vb::Default);
    // On the second page the message gives the full count of 1200, where the first page said only
    // "more than 1000".
    EXPECT_EQ(texts(u), QStringList{"Foram encontrados 1200 Processos que atendem à pesquisa !"});
    EXPECT_EQ(u.lastMessage().title, kTitle);

    // A search whose query fails keeps the codes and classes of the last one.
    s->NomeProcurador()->clear();
    // Closing the connection makes the query fail while every box passes its checks.
    t.db().close();
    u.clear();
    // The boxes still hold issue 2399 and class 9, so a search that succeeded would change
    // WhereClause. It stays as the last search that passed.
    s->Pesquisar_Click();
    ASSERT_EQ(u.messages.size(), 1);
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_TRUE(u.lastMessage().text.startsWith("Erro ao pesquisar o Banco de Dados"));
    EXPECT_EQ(s->WhereClause, " rp.rpi = 2400");
    EXPECT_TRUE(s->DespText.isEmpty());
    EXPECT_TRUE(s->NclText.isEmpty());
    // PageOffset stays 1000 from the NextRegs click, so the page buttons still work from the page
    // in hand.
    EXPECT_EQ(s->PageOffset, 1000);
    // The page in hand stays with its own count and page buttons.
    EXPECT_EQ(s->TotProcLbl()->text(), "Mostrando Processos de ordem 1001 a 1200");
    EXPECT_EQ(s.rows(), 200);
    EXPECT_FALSE(s->PrevRegs()->isHidden());
    EXPECT_TRUE(s->NextRegs()->isHidden());
}

TEST(frmPesquisaRevista, ADispatchCodeAsTheJournalPrintsItFindsTheOlderIssues)
{
    TestDb t;
    TestUi u;
    // One process in issue 2150 with three entries whose dispatches are "3", "403" and "003".
    addProcess(t, {.processo = 1, .revista = 2150, .despacho = "3"});
    addEntry(t, 1, 1, 2150, "3");
    addEntry(t, 2, 1, 2150, "403");
    addEntry(t, 3, 1, 2150, "003");
    Shown s;
    QTest::mouseClick(s->NumRevista(), Qt::LeftButton);
    QTest::keyClicks(s->NumRevista(), "2150");
    QTest::mouseClick(s->Desp(1), Qt::LeftButton);
    // "003" is digits only, so the condition also looks for "3". Entries 1 and 3 are found, but
    // "403" is not.
    QTest::keyClicks(s->Desp(1), "003");
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    EXPECT_EQ(s.column("codigo"), (QStringList{"1", "3"}));
    EXPECT_EQ(s->DespText, "003");
    // A blank typed beside the code is no part of it.
    QTest::mouseClick(s->Desp(1), Qt::LeftButton);
    // "3" typed with a trailing blank: the blank is dropped, and the digits-only rule also looks
    // for "003", so the same two entries come back while DespText holds just "3".
    typing::retype("3 ");
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    EXPECT_EQ(s.column("codigo"), (QStringList{"1", "3"}));
    EXPECT_EQ(s->DespText, "3");
}

TEST(frmPesquisaRevista, ListsEveryEntryOfTheIssueInStoredOrder)
{
    TestDb t;
    TestUi u;
    Output out;
    // Issue dates in Revistas feed the grid's date column through the subselect in the select
    // list.
    t.db().execute("INSERT INTO Revistas (revista, rdata) VALUES (2400, '10.04.2017')");
    t.db().execute("INSERT INTO Revistas (revista, rdata) VALUES (2401, '17.04.2017')");
    t.db().execute("INSERT INTO Procuradores (codprocurador, procurador) VALUES (2, 'ALFA ADVOGADOS')");
    // Process 1 carries issue 2401 and IPAS999, unlike its entries; the rows show each entry's
    // issue and dispatch, not the process's.
    addProcess(t, {.processo = 1, .marca = "SOL", .revista = 2401, .despacho = "IPAS999", .cgccpf = "12345678000199",
                   .nclclasse = 25, .codprocurador = 2});
    addProcess(t, {.processo = 2, .marca = "LUA", .revista = 2400, .despacho = "IPAS024", .nclclasse = 35});
    addProcess(t, {.processo = 3, .marca = "MAR", .revista = 2399, .nclclasse = 25, .classe = "31.10", .codprocurador = 1});
    // Codes are inserted out of order (30, 10, 20, 5, 25). Code 5 belongs to issue 2399, so it is
    // left out of the 2400 search.
    addEntry(t, 30, 1, 2400, "IPAS009");
    addEntry(t, 10, 2, 2400, "IPAS024");
    addEntry(t, 20, 1, 2400, "IPAS158");
    addEntry(t, 5, 3, 2399, "IPAS009");
    addEntry(t, 25, 3, 2400, "IPAS009");
    Shown s;
    s->NumRevista()->setText("2400");
    s->Pesquisar_Click();
    // One row per entry, in the order the entries were stored.
    EXPECT_EQ(s.column("codigo"), QStringList({"10", "20", "25", "30"}));
    EXPECT_EQ(s.column("processo"), QStringList({"2", "1", "3", "1"}));
    EXPECT_EQ(s.column("desp"), QStringList({"IPAS024", "IPAS158", "IPAS009", "IPAS009"}));
    EXPECT_EQ(s.column("rpi"), QStringList({"2400", "2400", "2400", "2400"}));
    // Process 2 has no attorney, so the left join gives an empty name. Process 3 uses code 1,
    // which no row inserted here covers, so the name "O PRÓPRIO" must already be in the database.
    EXPECT_EQ(s.column("procurador"), QStringList({"", "ALFA ADVOGADOS", "O PRÓPRIO", "ALFA ADVOGADOS"}));
    // procdv comes from calc_cd in the select list, cast to nine characters.
    EXPECT_EQ(s.at(1, "procdv"), "000000019");
    // nclclasse is formatted to two digits by fmtinteger in the select list.
    EXPECT_EQ(s.at(0, "nclclasse"), "35");
    // The grid shows the entry's issue, its date and its dispatch.
    EXPECT_EQ(s.cell(1, 0), "000000019");
    EXPECT_EQ(s.cell(1, 1), "2400");
    EXPECT_EQ(s.cell(1, 2), "10/04/2017");
    EXPECT_EQ(s.cell(1, 3), "IPAS158");
    EXPECT_EQ(s->TotProcLbl()->text(), "Mostrando Processos de ordem 1 a 4");
    EXPECT_EQ(texts(u), QStringList{"Foram encontrados 4 Processos que atendem à pesquisa !"});
    EXPECT_EQ(u.lastMessage().style, 64);
    EXPECT_EQ(u.lastMessage().title, kTitle);

    // Runs the handler and joins the processo field of every row, e.g. "1,3,1".
    auto processes = [&] {
        s->Pesquisar_Click();
        return s.column("processo").join(',');
    };
    // Two codes: IPAS158 is code 20 (process 1), and IPAS009 is codes 25 and 30 (processes 3 and
    // 1). In codigo order that gives "1,3,1".
    s->Desp(1)->setText("IPAS158");
    s->Desp(3)->setText("IPAS009");
    EXPECT_EQ(processes(), "1,3,1");
    // Class 25 covers processes 1 and 3, so adding it keeps all three rows.
    s->NCL(2)->setText("25");
    EXPECT_EQ(processes(), "1,3,1");
    s->Desp(1)->clear();
    s->Desp(3)->clear();
    // NCL(2) still holds 25, so classes 35 and 25 together match all four entries.
    s->NCL(1)->setText("35");
    EXPECT_EQ(processes(), "2,1,3,1");
    s->NCL(1)->clear();
    s->NCL(2)->setText("35");
    EXPECT_EQ(processes(), "2");
    // Afinidade also accepts rows whose Classe is not null, which brings in process 3 with Classe
    // "31.10".
    s->Afinidade()->setChecked(true);
    EXPECT_EQ(processes(), "2,3");
    s->NCL(2)->clear();
    s->Afinidade()->setChecked(false);
    // Typed with a blank at the end, which is no part of the name.
    QTest::mouseClick(s->NomeProcurador(), Qt::LeftButton);
    typing::retype("advogados ");
    // A partial attorney match on "ADVOGADOS" finds the two entries of process 1.
    s->OptLocation(1)->setChecked(true);
    EXPECT_EQ(processes(), "1,1");
    // An exact search upper-cases the name, accents included, so "o próprio" matches process 3.
    s->NomeProcurador()->setText("o próprio");
    s->OptLocation(0)->setChecked(true);
    EXPECT_EQ(processes(), "3");
    s->NomeProcurador()->clear();
    QTest::mouseClick(s->NumCNPJ(), Qt::LeftButton);
    // The partial tax id 45678 is found inside process 1's 12345678000199.
    typing::retype("45678 ");
    s->OptCNPJ(1)->setChecked(true);
    EXPECT_EQ(processes(), "1,1");

    // Export and print titles from the boxes as the last search read them.
    s->Desp(2)->setText("IPAS158");
    s->NCL(3)->setText("25");
    s->Afinidade()->setChecked(true);
    s->NomeProcurador()->setText("Alfa");
    s->OptLocation(1)->setChecked(true);
    // All filters together leave only code 20: IPAS158, process 1, class 25, attorney partly
    // matching "Alfa", tax id 45678.
    EXPECT_EQ(processes(), "1");
    QTest::mouseClick(s->NumRevista(), Qt::LeftButton);
    // The issue, attorney and tax-id option are changed after the search. The titles below still
    // show 2400, "Alfa" and Parcial, so they come from the state read at the search.
    typing::retype("2401");
    QTest::mouseClick(s->NomeProcurador(), Qt::LeftButton);
    typing::retype("Beta");
    QTest::mouseClick(s->OptCNPJ(0), Qt::LeftButton);
    s->Exportar_Click();
    s->VisImp_Click();
    // The export title lists issue, code, class, old classes, the quoted attorney with its option,
    // then the tax id. The print title puts the tax id before the attorney, which goes on a second
    // line after "\r\n." and 34 blanks.
    EXPECT_EQ(out.exported, QStringList{"Pesquisa por Revista - 2400       Despacho = IPAS158       NCL = 25   Incluir "
                                        "Classes Antigas   Procurador = 'Alfa' Parcial   CNPJ/CPF/INPI = 45678 Parcial"});
    EXPECT_EQ(out.printed, QStringList{"Pesquisa por Revista - RPI = 2400       Despacho = IPAS158       NCL = 25   "
                                       "Incluir Classificação Antiga       CNPJ/CPF/INPI = 45678 Parcial\r\n."
                                       + QString(34, ' ') + "Procurador = Alfa - Parcial"});
    EXPECT_EQ(out.orientation, 2);
}
