// The shared result grid on the mark search: pages, outcomes, sorting, the
// double click, export, print, failures and closing.
#include "SearchFixture.h"
#include "ShownScreen.h"
#include "search/ResultGrid.h"
#include "search/frmPesquisaCNPJ.h"
#include "search/frmPesquisaMarca.h"
#include "search/frmPesquisaProcurador.h"
#include "search/frmPesquisaProprio.h"
#include "search/frmPesquisaRevista.h"
#include "search/frmPesquisaTitular.h"
#include "search/frmPesquisaVigencia.h"
#include "shell/OnScreen.h"
#include "support/OnScreenCheck.h"
#include "support/TestUi.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <gtest/gtest.h>

using namespace resultgrid;
using namespace searchfixture;

namespace {

// Replaces the grid's neighbours for one test.
struct Hooks {
    // Process numbers passed to the history hook, in call order.
    QStringList histories;
    QStringList exportTitles;
    // The procdv of row 0 that export and print each received, in call order, so the row order
    // they were handed can be checked.
    QStringList exportFirstRows;
    QStringList printTitles;
    // Orientation passed with the last print.
    int printOrientation = 0;
    // Counts the calls that bring the search menu back.
    int menus = 0;
    // Saves the four hooks into saved_ in a fixed order before replacing them; the destructor
    // restores them by the same indices, so later tests get the earlier hooks back.
    Hooks()
    {
        saved_[0] = SearchHooks::openHistory;
        saved_[1] = SearchHooks::exportToExcel;
        saved_[2] = SearchHooks::showReport;
        saved_[3] = SearchHooks::showSearchMenu;
        SearchHooks::openHistory = [this](const QString& p) { histories << p; };
        // Records the title and the first row, then sets the pointer to Default, which the tests
        // read after an export.
        SearchHooks::exportToExcel = [this](const QString& title, Recordset& rs) {
            exportTitles << title;
            exportFirstRows << rs.at(0, "procdv").toString();
            ui().setPointer(vb::Default);
        };
        // The print hook adds its first row to exportFirstRows too, so one list shows the row
        // order both hooks received.
        SearchHooks::showReport = [this](DataControl& dc, const QString& title, int orientation) {
            printTitles << title;
            printOrientation = orientation;
            exportFirstRows << dc.recordset().at(0, "procdv").toString();
        };
        SearchHooks::showSearchMenu = [this] { ++menus; };
    }
    ~Hooks()
    {
        // any_cast to the hook's own type; it throws std::bad_any_cast if the saved value's type
        // differs.
        SearchHooks::openHistory = std::any_cast<decltype(SearchHooks::openHistory)>(saved_[0]);
        SearchHooks::exportToExcel = std::any_cast<decltype(SearchHooks::exportToExcel)>(saved_[1]);
        SearchHooks::showReport = std::any_cast<decltype(SearchHooks::showReport)>(saved_[2]);
        SearchHooks::showSearchMenu = std::any_cast<decltype(SearchHooks::showSearchMenu)>(saved_[3]);
    }
    std::any saved_[4];
};

// Owns one mark search window through a QPointer, which goes null if the window deletes itself, so
// the destructor's delete then acts on a null pointer and does nothing.
struct Screen {
    QPointer<frmPesquisaMarca> f = new frmPesquisaMarca;
    ~Screen() { delete f.data(); }
    frmPesquisaMarca* operator->() { return f; }
    // Fills the name box, checks the option buttons at the given indices and runs the search as
    // the button would.
    void search(const QString& text, int key = 0, int location = 0)
    {
        f->NomeMarca()->setText(text);
        f->OPtFonetica(key)->setChecked(true);
        f->OptLocation(location)->setChecked(true);
        f->Pesquisar_Click();
    }
    // Rows in hand are counted on the recordset behind the grid, not on the view.
    int rows() { return f->MarcaRevista().recordset().recordCount(); }
    QString cell(int row, int col) { return f->gridModel()->data(f->gridModel()->index(row, col)).toString(); }
    // First-column text of every row in hand, used to check that pages neither overlap nor skip
    // rows.
    QSet<QString> numbers()
    {
        QSet<QString> s;
        for (int r = 0; r < rows(); ++r) s << cell(r, 0);
        return s;
    }
    // A page button counts as offered when it is not hidden.
    bool next() { return !f->NextRegs()->isHidden(); }
    bool prev() { return !f->PrevRegs()->isHidden(); }
    QString status() { return f->TotProcLbl()->text(); }
};

// Title of the mark search's outcome messages.
const QString kTitle = QStringLiteral("Pesquisa por Marca");

}  // namespace

TEST(ResultGrid, PageQueryTextAndColumns)
{
    // Pages are fixed at 1000 rows and the offset goes into skip; the plain list reads the issue
    // from Processos and the attorney's name through a subselect.
    EXPECT_EQ(PageQuery(2000, kPlainSelectList, "Marca = 'X'"),
              "SELECT first 1000 skip 2000 r.processo, cast(calc_cd(r.processo)as char(9))procdv, r.revista rpi, "
              "r.despacho as desp, r.codserv, (select rdata from Revistas rev where rev.revista = r.revista)datarpi, "
              "r.deposito, r.vigencia, r.marca, r.classe,r.titular,r.titularpais, r.cgccpf,cast(fmtinteger(r.nclclasse,2)"
              "as char(3))nclclasse,(Select pc.procurador from Procuradores pc where pc.codprocurador=r.codprocurador)"
              "procurador from Processos r where Marca = 'X'");
    EXPECT_TRUE(kIssueJoinSelectList.endsWith(
        "procurador from (Processos r right join RevProcs rp on rp.processo = r.processo) where "));
    // The join list names the same columns as the plain list and differs only from its from part
    // on.
    EXPECT_EQ(kIssueJoinSelectList.left(kIssueJoinSelectList.indexOf(" from (")),
              kPlainSelectList.left(kPlainSelectList.indexOf(" from Processos")));
    // The parts are set side by side with no separators and an optional fourth part follows the
    // condition, which is why the real lists open with a space.
    EXPECT_TRUE(PageQuery(0, "L", "W", " ORDER BY rp.codigo").endsWith("skip 0LW ORDER BY rp.codigo"));

    // The 14-column layout adds Vigência at 6, moving Marca to 7.
    const QVector<GridColumn> c13 = Columns(false), c14 = Columns(true);
    ASSERT_EQ(c13.size(), 13);
    ASSERT_EQ(c14.size(), 14);
    EXPECT_EQ(c13[0].field, "procdv");
    EXPECT_EQ(c13[9].caption, "   UF");
    EXPECT_EQ(c13[12].caption, "ClasseAnt");
    EXPECT_EQ(c14[5].caption, "Depósito");
    EXPECT_EQ(c14[6].caption, "Vigência");
    EXPECT_EQ(c14[6].field, "vigencia");
    EXPECT_EQ(c14[7].caption, "Marca");
}

TEST(ResultGrid, FirstPagesOfEverySize)
{
    TestDb t;
    TestUi u;
    Hooks h;
    // Three marks with 1, 999 and 1000 processes, around the 1000-row page size.
    addMany(t, 1000000, 1, "UM");
    addMany(t, 2000000, 999, "NOVE");
    addMany(t, 3000000, 1000, "MIL");
    Screen s;
    // Before any search the status shows the zero text and nothing is in hand.
    EXPECT_EQ(s.status(), kStatusZero);
    EXPECT_EQ(s->HasResults, 0);

    // No match gives a style 48 message under the screen's title; the grid stays visible and the
    // notice hidden.
    s.search("zero");
    EXPECT_EQ(s.rows(), 0);
    EXPECT_EQ(s.status(), kStatusZero);
    EXPECT_EQ(u.lastMessage().text, "Não foi encontrada nenhum Processo que atendesse à pesquisa !");
    EXPECT_EQ(u.lastMessage().style, 48);
    EXPECT_EQ(u.lastMessage().title, kTitle);
    EXPECT_EQ(s->HasResults, 0);
    EXPECT_FALSE(s->GridMarcaRevista()->isHidden());
    EXPECT_TRUE(s->LblAviso()->isHidden());
    // Nothing to export or print, even right after a search.
    s->Exportar_Click();
    // Export and print check the row count themselves and never reach their hooks.
    EXPECT_EQ(u.lastMessage().text, "Nenhum Processo a ser exportado !");
    EXPECT_EQ(u.lastMessage().style, 48);
    EXPECT_EQ(u.lastMessage().title, "Exportação de tabela");
    s->VisImp_Click();
    EXPECT_EQ(u.lastMessage().text, "Nenhum Processo a ser impresso !");
    EXPECT_EQ(u.lastMessage().title, "Impressão de tabela");
    EXPECT_TRUE(h.exportTitles.isEmpty());
    EXPECT_TRUE(h.printTitles.isEmpty());

    // The search text is trimmed and matched regardless of case, as " um " finds UM.
    s.search(" um ");
    EXPECT_EQ(s.rows(), 1);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1 a 1");
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados 1 Processos que atendem à pesquisa !");
    EXPECT_EQ(u.lastMessage().style, 64);
    EXPECT_EQ(s->HasResults, 1);
    // SortColumn −1 means no column is sorted.
    EXPECT_EQ(s->SortColumn, -1);
    EXPECT_EQ(s.cell(0, 0), "010000003");
    EXPECT_FALSE(s.next());
    EXPECT_FALSE(s.prev());

    s.search("NOVE");
    EXPECT_EQ(s.rows(), 999);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1 a 999");
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados 999 Processos que atendem à pesquisa !");
    EXPECT_FALSE(s.next());

    // Exactly 1000: the next page is empty, names the 1000 seen, and keeps
    // the way back.
    u.clear();
    // A full page cannot tell whether more rows follow, so the message says "more than 1000" and
    // Next is offered.
    s.search("MIL");
    EXPECT_EQ(s.rows(), 1000);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1 a 1000");
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados mais de 1000 Processos que atendem à pesquisa, porém só estão "
                                    "sendo mostrados os primeiros 1000 !");
    EXPECT_EQ(u.lastMessage().style, 64);
    EXPECT_TRUE(s.next());
    EXPECT_FALSE(s.prev());
    // The hourglass was shown during the query and the pointer is back to Default after it.
    EXPECT_TRUE(u.pointerHistory.contains(vb::Hourglass));
    EXPECT_EQ(u.pointer(), vb::Default);
    // The page after is empty; the total 1000 is the offset plus the 0 rows found, and Prev stays
    // offered to go back.
    s->NextRegs_Click();
    EXPECT_EQ(s.rows(), 0);
    EXPECT_EQ(s.status(), kStatusZero);
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados 1000 Processos que atendem à pesquisa !");
    EXPECT_EQ(u.lastMessage().style, 64);
    EXPECT_EQ(u.lastMessage().title, kTitle);
    EXPECT_FALSE(s.next());
    EXPECT_TRUE(s.prev());
    EXPECT_FALSE(s->GridMarcaRevista()->isHidden());
    EXPECT_EQ(u.pointer(), vb::Default);
}

TEST(ResultGrid, PagingThroughTwoAndAHalfThousand)
{
    TestDb t;
    TestUi u;
    Hooks h;
    addMany(t, 10000000, 2500, "ALFA");
    addMany(t, 20000000, 10, "BETA");
    Screen s;
    // The notice is up and the grid hidden while the query runs; the
    // outcome is told once the page is in.
    QList<bool> noticeDuringMessage;
    // Records, at each message, whether the notice is still visible; all false means every message
    // comes after the notice is hidden again.
    u.onMessage = [&](const RecordedMessage&) { noticeDuringMessage << !s->LblAviso()->isHidden(); };
    s.search("alfa");
    // The condition carries the text in upper case, and the recordset's cursor location is 3.
    EXPECT_EQ(s->MarcaRevista().RecordSource, PageQuery(0, kPlainSelectList, "Marca = 'ALFA'"));
    EXPECT_EQ(s->MarcaRevista().CursorLocation, 3);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1 a 1000");
    QSet<QString> seen = s.numbers();
    ASSERT_EQ(seen.size(), 1000);
    EXPECT_TRUE(s.next());
    EXPECT_FALSE(s.prev());

    // A sort of the page, then a move: the first click sorts ascending again.
    s->GridMarcaRevista_HeadClick(8);
    s->GridMarcaRevista_HeadClick(8);
    EXPECT_EQ(s->SortAscending, 0);

    // Moving to another page drops the sort: SortColumn goes back to −1 and the next click sorts
    // ascending again.
    s->NextRegs_Click();
    EXPECT_EQ(s->PageOffset, 1000);
    EXPECT_EQ(s->MarcaRevista().RecordSource, PageQuery(1000, kPlainSelectList, "Marca = 'ALFA'"));
    EXPECT_EQ(s.rows(), 1000);
    // The page is full, so the message gives the range shown and a lower bound of offset plus
    // 1000.
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1001 a 2000");
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados mais de 2000 Processos que atendem à pesquisa, porém só estão "
                                    "sendo mostrados os de ordem 1001 a 2000 !");
    EXPECT_EQ(u.lastMessage().title, kTitle);
    EXPECT_TRUE(s.next());
    EXPECT_TRUE(s.prev());
    EXPECT_EQ(s->SortColumn, -1);
    s->GridMarcaRevista_HeadClick(8);
    // Column 8 sorts on titular, with procdv breaking ties.
    EXPECT_EQ(s->MarcaRevista().recordset().sort(), "titular ASC,procdv");
    seen += s.numbers();

    // Whatever the box holds now, the pages follow the search that was run,
    // and their export and print name it.
    s->NomeMarca()->setText("beta");
    s->NextRegs_Click();
    s->Exportar_Click();
    s->VisImp_Click();
    EXPECT_EQ(h.exportTitles, QStringList{"Pesquisa por Marca - Normal/Exata - 'ALFA'"});
    EXPECT_EQ(h.printTitles, h.exportTitles);
    // The last page holds 500 rows, so the total is known: 2000 + 500.
    EXPECT_EQ(s.rows(), 500);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 2001 a 2500");
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados 2500 Processos que atendem à pesquisa !");
    EXPECT_FALSE(s.next());
    EXPECT_TRUE(s.prev());
    seen += s.numbers();
    // 2500 distinct numbers over three pages: none repeated, none skipped.
    EXPECT_EQ(seen.size(), 2500);

    // Prev steps back 1000 each time, and Prev disappears at offset 0.
    s->PrevRegs_Click();
    EXPECT_EQ(s->PageOffset, 1000);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1001 a 2000");
    EXPECT_TRUE(s.next());
    EXPECT_TRUE(s.prev());
    s->PrevRegs_Click();
    EXPECT_EQ(s->PageOffset, 0);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1 a 1000");
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados mais de 1000 Processos que atendem à pesquisa, porém só estão "
                                    "sendo mostrados os de ordem 1 a 1000 !");
    EXPECT_TRUE(s.next());
    EXPECT_FALSE(s.prev());
    EXPECT_EQ(u.pointer(), vb::Default);
    // At least one message came, and none while the notice was showing.
    ASSERT_FALSE(noticeDuringMessage.isEmpty());
    EXPECT_FALSE(noticeDuringMessage.contains(true));
}

TEST(ResultGrid, SortingThePageInHand)
{
    TestDb t;
    TestUi u;
    Hooks h;
    // Marks, dates and issues whose text order differs from their order.
    addProcess(t, {.processo = 30, .marca = "ROSA", .revista = 999, .deposito = "05.03.2010"});
    addProcess(t, {.processo = 10, .marca = "ROSA AZUL", .revista = 1000, .deposito = "01.12.2009"});
    addProcess(t, {.processo = 20, .marca = "ROSA", .revista = 2000, .deposito = "20.01.2011"});
    addProcess(t, {.processo = 40, .marca = "ROSA", .revista = 50});
    Screen s;
    // A click before any search touches no rows.
    s->GridMarcaRevista_HeadClick(6);
    EXPECT_TRUE(s->MarcaRevista().recordset().sort().isEmpty());

    // Location option 1 finds ROSA AZUL too; the export title calls it "Só no início".
    s.search("ROSA", 0, 1);
    ASSERT_EQ(s.rows(), 4);
    auto column = [&](int col) {
        QStringList v;
        for (int r = 0; r < s.rows(); ++r) v << s.cell(r, col);
        return v.join('|');
    };
    // Column 6 is marca; the three ROSA rows tie and fall back to procdv ascending, with ROSA AZUL
    // last.
    s->GridMarcaRevista_HeadClick(6);
    EXPECT_EQ(column(0), "000000205|000000302|000000400|000000108");  // ties by procdv
    // The second click reverses marca only; the tie-breaker stays ascending.
    s->GridMarcaRevista_HeadClick(6);
    EXPECT_EQ(column(0), "000000108|000000205|000000302|000000400");  // descending, ties still ascending
    EXPECT_EQ(s->MarcaRevista().recordset().sort(), "marca DESC,procdv");
    s->GridMarcaRevista_HeadClick(1);
    // Column 1 is the issue, compared as numbers: 50 before 999.
    EXPECT_EQ(column(1), "50|999|1000|2000");  // numbers as numbers
    s->GridMarcaRevista_HeadClick(5);
    // Column 5 is the deposit date, compared as a date rather than as its text, with the empty one
    // first and shown as dd/mm/yyyy.
    EXPECT_EQ(column(5), "|01/12/2009|05/03/2010|20/01/2011");  // dates as dates, Null first
    // The procdv column needs no tie-breaker, so the sort names it alone.
    s->GridMarcaRevista_HeadClick(0);
    EXPECT_EQ(s->MarcaRevista().recordset().sort(), "procdv ASC");
    s->GridMarcaRevista_HeadClick(0);
    EXPECT_EQ(column(0), "000000400|000000302|000000205|000000108");

    // Export and print take the rows in the order on screen.
    s->Exportar_Click();
    s->VisImp_Click();
    // Both hooks saw 000000400 first, the top row after the descending procdv sort; print is given
    // orientation 2.
    EXPECT_EQ(h.exportFirstRows, QStringList({"000000400", "000000400"}));
    EXPECT_EQ(h.exportTitles, QStringList{"Pesquisa por Marca - Normal/Só no início - 'ROSA'"});
    EXPECT_EQ(h.printTitles, h.exportTitles);
    EXPECT_EQ(h.printOrientation, 2);
    EXPECT_EQ(u.pointer(), vb::Default);

    // A new search forgets the sort.
    s.search("ROSA", 0, 1);
    // The new search drops the sort, and the first click sorts ascending.
    EXPECT_TRUE(s->MarcaRevista().recordset().sort().isEmpty());
    s->GridMarcaRevista_HeadClick(0);
    EXPECT_EQ(s->MarcaRevista().recordset().sort(), "procdv ASC");
}

TEST(ResultGrid, DoubleClickOpensTheHistoryFromTheFirstColumnOnly)
{
    TestDb t;
    TestUi u;
    Hooks h;
    addProcess(t, {.processo = 12345678, .marca = "SOL"});
    Screen s;
    // With no rows in hand a double click does nothing.
    s->GridMarcaRevista_DblClick();  // nothing in hand
    s.search("SOL");
    QTableView* g = s->GridMarcaRevista();
    g->setCurrentIndex(s->gridModel()->index(0, 6));
    // Only the first column opens the history; a double click on column 6 passes nothing.
    s->GridMarcaRevista_DblClick();
    EXPECT_TRUE(h.histories.isEmpty());
    g->setCurrentIndex(s->gridModel()->index(0, 0));
    s->GridMarcaRevista_DblClick();
    // The history receives the first column's text as shown.
    EXPECT_EQ(h.histories, QStringList{"123456789"});
}

TEST(ResultGrid, AFailedQueryLeavesThePageAsItWas)
{
    TestDb t;
    TestUi u;
    Hooks h;
    addMany(t, 10000000, 1500, "ALFA");
    Screen s;
    s.search("alfa");
    // Set by hand to see whether a failed search overwrites it.
    s->NclText = "keep";
    s->GridMarcaRevista_HeadClick(6);
    const QString sql = s->MarcaRevista().RecordSource;
    const QString sort = s->MarcaRevista().recordset().sort();
    u.clear();

    // The connection goes away: the move is refused with the failure named.
    t.db().close();
    // The move fails with one style 16 message naming the database error; offset, buttons, rows,
    // query, sort and status stay as they were before the click.
    s->NextRegs_Click();
    ASSERT_EQ(u.messages.size(), 1);
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_TRUE(u.lastMessage().text.startsWith("Erro ao pesquisar o Banco de Dados"));
    EXPECT_EQ(s->PageOffset, 0);
    EXPECT_TRUE(s.next());
    EXPECT_FALSE(s.prev());
    EXPECT_EQ(s.rows(), 1000);
    EXPECT_EQ(s->HasResults, 1);
    EXPECT_EQ(s->MarcaRevista().RecordSource, sql);
    EXPECT_EQ(s->MarcaRevista().recordset().sort(), sort);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1 a 1000");
    EXPECT_FALSE(s->GridMarcaRevista()->isHidden());
    EXPECT_TRUE(s->LblAviso()->isHidden());
    EXPECT_EQ(u.pointer(), vb::Default);

    // A new search fails the same way and keeps the earlier condition, and
    // the page's titles.
    s.search("outra");
    // A failed new search keeps the stored condition and NclText, so export still names the
    // earlier search.
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_EQ(s->WhereClause, "Marca = 'ALFA'");
    EXPECT_EQ(s->NclText, "keep");
    s->Exportar_Click();
    EXPECT_EQ(h.exportTitles, QStringList{"Pesquisa por Marca - Normal/Exata - 'ALFA'"});
    EXPECT_TRUE(s.next());
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1 a 1000");  // the count of the rows in hand
    EXPECT_EQ(s.rows(), 1000);
    EXPECT_EQ(u.pointer(), vb::Default);

    // Back on line, the screen goes on where it was.
    t.db().open(t.connectionString());
    // Once reopened, Next runs from the kept offset 0 on to the second page.
    s->NextRegs_Click();
    EXPECT_EQ(s->PageOffset, 1000);
    EXPECT_EQ(s.rows(), 500);
    EXPECT_EQ(s.status(), "Mostrando Processos de ordem 1001 a 1500");
}

TEST(ResultGrid, ClosingBringsTheSearchMenuBack)
{
    TestDb t;
    TestUi u;
    Hooks h;
    {
        Screen s;
        // Sair asks for deletion later; sending the deferred deletes carries it out, the QPointer
        // goes null, and the menu hook has run once.
        s->Sair_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(s.f.isNull());
        EXPECT_EQ(h.menus, 1);
    }
    {
        Screen s;
        s->show();
        // Closing the window through its close box takes the same path and adds one more menu
        // call.
        s->close();  // the window's close box
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(s.f.isNull());
        EXPECT_EQ(h.menus, 2);
    }
}

namespace {

// A screen with the other searches' variations.
class VariantScreen : public SearchScreen {
public:
    // Sets each option the shared screen takes to a value unlike the mark search's, so the test
    // can see each one take effect.
    static Config variant()
    {
        Config c;
        c.objectName = "frmVariante";
        c.heading = "Variante";
        c.title = "Primeira";
        c.pageMoveTitle = "Movida";
        c.emptyNextPageTitle = "Vazia";
        c.withVigencia = true;
        c.sortHintName = "Label4";
        // Appended after the condition of the page queries.
        c.orderBy = " ORDER BY r.processo";
        c.hourglassOnFirstPage = false;
        return c;
    }
    VariantScreen() : SearchScreen(variant()) {}
    // runFirstPage takes the condition, the select list and two titles: the first goes to export,
    // the second to print, passed through unchanged.
    void Pesquisar_Click() override
    {
        runFirstPage("r.marca = 'V'", kPlainSelectList, {"exportado", "linha 1\r\n.linha 2"});
    }
    // Called with the SQL of the first page only, before it runs.
    void beforeFirstPage(const QString& sql) override { shown << sql; }
    QStringList shown;
};

}  // namespace

TEST(ResultGrid, WhatAScreenChooses)
{
    TestDb t;
    TestUi u;
    Hooks h;
    addMany(t, 1, 1000, "V");
    QPointer<VariantScreen> s = new VariantScreen;
    // sortHintName chooses the label the screen creates, so Label4 exists and Label3 does not;
    // withVigencia gives 14 columns.
    EXPECT_NE(s->findChild<QLabel*>("Label4"), nullptr);
    EXPECT_EQ(s->findChild<QLabel*>("Label3"), nullptr);
    EXPECT_EQ(s->gridModel()->columnCount(), 14);
    s->Pesquisar_Click();
    ASSERT_EQ(s->shown.size(), 1);
    EXPECT_EQ(s->shown[0], PageQuery(0, kPlainSelectList, "r.marca = 'V'", " ORDER BY r.processo"));
    // hourglassOnFirstPage false keeps the hourglass off the first page.
    EXPECT_FALSE(u.pointerHistory.contains(vb::Hourglass));
    EXPECT_EQ(u.lastMessage().title, "Primeira");
    // Rows come in r.processo order, from orderBy.
    EXPECT_EQ(s->gridModel()->data(s->gridModel()->index(0, 0)).toString(), "000000019");
    // 1000 rows fill the page, so the next one is empty and reported under emptyNextPageTitle;
    // going back uses pageMoveTitle.
    s->NextRegs_Click();
    EXPECT_EQ(u.lastMessage().title, "Vazia");
    s->PrevRegs_Click();
    EXPECT_EQ(u.lastMessage().title, "Movida");
    EXPECT_EQ(s->shown.size(), 1);  // only the first page shows its query
    s->VisImp_Click();
    s->Exportar_Click();
    EXPECT_EQ(h.printTitles, QStringList{"linha 1\r\n.linha 2"});
    EXPECT_EQ(h.exportTitles, QStringList{"exportado"});
    delete s.data();
}

TEST(ResultGrid, NameBoxesTakeNoMoreThanTheColumnsTheyAreComparedWith)
{
    TestDb t;
    TestUi u;
    Hooks h;
    auto columnLength = [&](const char* table, const char* column) {
        // Reads each column's declared character length from the Firebird system tables, so the
        // test follows the schema.
        return t.scalar(QString("SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON "
                                "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = '%1' AND "
                                "rf.RDB$FIELD_NAME = '%2'")
                            .arg(table, column))
            .toInt();
    };
    const int markLength = columnLength("PROCESSOS", "MARCA");
    const int holderLength = columnLength("PROCESSOS", "TITULAR");
    const int attorneyLength = columnLength("PROCURADORES", "PROCURADOR");
    ASSERT_GT(markLength, 0);
    // An attorney and a process whose names fill their columns exactly, so a full box must still
    // find them.
    t.db().execute(QString("INSERT INTO Procuradores (codprocurador, procurador) VALUES (7, '%1')").arg(QString(attorneyLength, 'C')));
    addProcess(t, {.processo = 1, .marca = QString(markLength, 'A'), .titular = QString(holderLength, 'B'), .codprocurador = 7});

    // 8,001 characters typed (pasted) into each box: the box keeps what its
    // column can hold, and every match type searches without a database error.
    auto fill = [&](QLineEdit* box, QChar c) {
        // Returns how many of the 8,001 characters the box kept.
        box->clear();
        box->insert(QString(8001, c));
        return box->text().size();
    };
    {
        QPointer<frmPesquisaMarca> f = new frmPesquisaMarca;
        EXPECT_EQ(fill(f->NomeMarca(), 'A'), markLength);
        // Each of the 4 key options with each of the 4 locations must give exactly the one-match
        // message and no other.
        for (int key = 0; key < 4; ++key)
            for (int loc = 0; loc < 4; ++loc) {
                u.clear();
                f->OPtFonetica(key)->setChecked(true);
                f->OptLocation(loc)->setChecked(true);
                f->Pesquisar_Click();
                EXPECT_EQ(texts(u), QStringList{"Foram encontrados 1 Processos que atendem à pesquisa !"}) << key << loc;
            }
        delete f.data();
    }
    {
        QPointer<frmPesquisaTitular> f = new frmPesquisaTitular;
        EXPECT_EQ(fill(f->NomeTitular(), 'B'), holderLength);
        for (int loc = 0; loc < 4; ++loc) {
            u.clear();
            f->OptLocation(loc)->setChecked(true);
            f->Pesquisar_Click();
            EXPECT_EQ(texts(u), QStringList{"Foram encontrados 1 Processos que atendem à pesquisa !"}) << loc;
        }
        delete f.data();
    }
    {
        QPointer<frmPesquisaProcurador> f = new frmPesquisaProcurador;
        EXPECT_EQ(fill(f->NomeProcurador(), 'C'), attorneyLength);
        for (int loc = 0; loc < 4; ++loc) {
            u.clear();
            f->OptLocation(loc)->setChecked(true);
            f->Pesquisar_Click();
            EXPECT_EQ(texts(u), QStringList{"Foram encontrados 1 Processos que atendem à pesquisa !"}) << loc;
        }
        delete f.data();
    }
    // The attorney boxes with a maximum of their own keep it.
    {
        QPointer<frmPesquisaVigencia> f = new frmPesquisaVigencia;
        // These attorney boxes stop at 100, whatever the column holds.
        EXPECT_EQ(fill(f->NomeProcurador(), 'C'), 100);
        delete f.data();
        QPointer<frmPesquisaRevista> r = new frmPesquisaRevista;
        EXPECT_EQ(fill(r->NomeProcurador(), 'C'), 100);
        delete r.data();
    }
}

TEST(ResultGrid, SharingColumnsTakeWhatTheOthersLeave)
{
    const QVector<bool> shares = {false, true, false, true};
    // Fixed columns keep their width and sharing columns split what is left by their base widths:
    // 580 − 80 = 500, 500 × 100 / 300 gives 166, and the last sharer takes the rest, 334.
    EXPECT_EQ(FitWidths({50, 100, 30, 200}, shares, 580, 40), QVector<int>({50, 166, 30, 334}));
    // When what is left, 20, is too little, each sharing column gets the minimum 40, even past the
    // total.
    EXPECT_EQ(FitWidths({50, 100, 30, 200}, shares, 100, 40), QVector<int>({50, 40, 30, 40}));
    // With no sharing column the widths come back unchanged.
    EXPECT_EQ(FitWidths({50, 30}, {false, false}, 500, 40), QVector<int>({50, 30}));
}

TEST(ResultGrid, EverySearchOpensWithinTheScreen)
{
    TestDb t;
    TestUi u;
    Hooks h;
    // Page buttons are hidden until results come, so they are shown here to test where they sit.
    auto opened = [](SearchScreen* s) {
        s->show();
        s->NextRegs()->show();
        s->PrevRegs()->show();
        QLabel* sortHint = s->findChild<QLabel*>(s->config().sortHintName);
        ExpectWhollyOnScreen(s, {s->Pesquisar(), s->NextRegs(), s->PrevRegs(), s->Exportar(), s->VisImp(), s->Sair(),
                                 s->findChild<QLabel*>("Label2"), sortHint});
        EXPECT_GE(s->GridMarcaRevista()->height(), 200) << s->objectName().toStdString();
        // At its smallest, frame included, it fits a 1024x768 screen.
        const QSize least = s->minimumSizeHint().expandedTo(s->minimumSize()).grownBy(onscreen::kGuessedFrame);
        EXPECT_TRUE(least.width() <= 1024 && least.height() <= 768)
            << s->objectName().toStdString() << " " << least.width() << "x" << least.height();
        delete s;
    };
    opened(new frmPesquisaMarca);
    opened(new frmPesquisaTitular);
    opened(new frmPesquisaCNPJ);
    opened(new frmPesquisaProcurador);
    opened(new frmPesquisaRevista);
    opened(new frmPesquisaProprio);
    opened(new frmPesquisaVigencia);
}

TEST(ResultGrid, PageButtonsStayInPlaceAndColumnsFitTheOpeningWindow)
{
    TestDb t;
    TestUi u;
    Hooks h;
    // The phrase repeated five times, so the mark column must cut it.
    const QString longMark = QString("ROSA DOS VENTOS COMÉRCIO E INDÚSTRIA ").repeated(5).trimmed();
    addMany(t, 10000000, 2500, longMark);
    ShownScreen<frmPesquisaMarca> s;
    s->NomeMarca()->setText("ROSA");
    s->OptLocation(1)->setChecked(true);
    s->Pesquisar_Click();
    // Lets the shown window lay itself out before click positions are read.
    QCoreApplication::processEvents();

    // Two clicks at one spot move two pages on; two at the other, two back.
    auto clickTwiceAt = [&](QPushButton* b) {
        // The spot is fixed before the first click; the second click hits whatever widget then
        // lies there, so the test fails if the buttons moved or changed.
        const QPoint spot = b->mapTo(s.f.data(), b->rect().center());
        for (int i = 0; i < 2; ++i) {
            QWidget* w = s->childAt(spot);
            ASSERT_NE(w, nullptr);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(s.f.data(), spot));
            QCoreApplication::processEvents();
        }
    };
    ASSERT_FALSE(s->NextRegs()->isHidden());
    clickTwiceAt(s->NextRegs());
    EXPECT_EQ(s->PageOffset, 2000);
    EXPECT_EQ(s->TotProcLbl()->text(), "Mostrando Processos de ordem 2001 a 2500");
    ASSERT_FALSE(s->PrevRegs()->isHidden());
    clickTwiceAt(s->PrevRegs());
    EXPECT_EQ(s->PageOffset, 0);

    // Every column in sight at the opening size, for 13 and 14 columns.
    auto fits = [](SearchScreen* screen) {
        QTableView* g = screen->GridMarcaRevista();
        const int columns = g->model()->columnCount();
        // The last column's right edge lies within the viewport, and no horizontal scroll bar is
        // shown.
        EXPECT_LE(g->horizontalHeader()->sectionPosition(columns - 1) + g->columnWidth(columns - 1), g->viewport()->width());
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        for (int c = 0; c < columns; ++c) {
            const QString caption = g->model()->headerData(c, Qt::Horizontal).toString();
            // No column is narrower than its caption.
            EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->fontMetrics().horizontalAdvance(caption)) << c;
        }
    };
    fits(s.f.data());
    {
        // The vigência search, with 14 columns, must fit too.
        ShownScreen<frmPesquisaVigencia> v;
        fits(v.f.data());
    }

    // A cut cell shows its whole text as tooltip; a whole one shows none.
    QTableView* g = s->GridMarcaRevista();
    auto tipAt = [&](int column) {
        const QPoint at = g->visualRect(g->model()->index(0, column)).center();
        // Sends the viewport the help event a hover would, then reads the tooltip text it set.
        QHelpEvent e(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(g->viewport(), &e);
        return QToolTip::text();
    };
    // Column 1, the issue, fits and shows no tooltip; column 6 holds the long mark and shows it
    // whole.
    EXPECT_EQ(tipAt(1), "");
    EXPECT_EQ(tipAt(6), longMark);
}
