// The validity-window search: the window check, the box checks in their
// order, condition and title, and the screen searching a filled database.
#include "SearchFixture.h"
#include "ShownScreen.h"
#include "TitleHooks.h"
#include "search/SearchChecks.h"
#include "search/ValiditySearch.h"
#include "search/frmPesquisaVigencia.h"
#include "shell/DateBox.h"
#include "support/TestUi.h"
#include "support/Typing.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace validitysearch;
using namespace searchfixture;

namespace {

// Reads a date written day/month/year with a two-digit day and month; a text in any other shape
// gives an invalid QDate, so every literal in these tests is written in full.
QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy")); }

// Only the two dates are set; every other criterion keeps its default, so each test adds just the
// boxes it is about.
Criteria window(const char* s, const char* e)
{
    Criteria c;
    c.dataInic = d(s);
    c.dataFinal = d(e);
    return c;
}

// Builds the search and returns its condition; a refusal fails the current test without stopping
// it, with the refusal's message printed beside the failure.
QString where(const Criteria& c)
{
    const Outcome o = BuildSearch(c);
    EXPECT_FALSE(o.refusal) << o.refusal.message.toStdString();
    return o.search.whereClause;
}

using Screen = ShownScreen<frmPesquisaVigencia>;

}  // namespace

// The expected results follow adding two months to the start, with the day clamped to the month's
// end, and allowing an end up to that day inclusive.
TEST(ValiditySearch, WindowOfAtMostTwoMonths)
{
    // 15/01 plus two months is 15/03, so 15/03 is the last end allowed and 16/03 is one day over.
    EXPECT_EQ(CheckPeriod(d("15/01/2025"), d("15/03/2025")), "");
    EXPECT_EQ(CheckPeriod(d("15/01/2025"), d("16/03/2025")), kOverTwoMonths);
    // 31/12/2024 plus two months lands on a 28-day February, so 28/02 is allowed; 30/11 plus two
    // months is 30/01, so 31/01 is over.
    EXPECT_EQ(CheckPeriod(d("31/12/2024"), d("28/02/2025")), "");
    EXPECT_EQ(CheckPeriod(d("30/11/2024"), d("31/01/2025")), kOverTwoMonths);
    // A start one day after the end is refused, while equal dates make a one-day window that
    // passes.
    EXPECT_EQ(CheckPeriod(d("10/05/2025"), d("09/05/2025")), kStartAfterEnd);
    EXPECT_EQ(CheckPeriod(d("10/05/2025"), d("10/05/2025")), "");
    EXPECT_EQ(CheckPeriod(d("01/01/2025"), d("01/04/2025")), kOverTwoMonths);
    EXPECT_EQ(CheckPeriod(d("20/12/2024"), d("19/02/2025")), "");  // across the year
    // The end is a year before the start, and the refusal is still start-after-end, not the length
    // message.
    EXPECT_EQ(CheckPeriod(d("10/05/2026"), d("09/05/2025")), kStartAfterEnd);
    EXPECT_EQ(kStartAfterEnd, "Data inicial maior que data final !");
    EXPECT_EQ(kOverTwoMonths, "Diferença entre data inicial e data final não pode ser maior que 2 meses !");
    // An invalid picker date is named as the start or the end by the flag; a valid date gives an
    // empty text.
    EXPECT_EQ(CheckPickerDate(QDate(), true), "Data Inicial inválida!");
    EXPECT_EQ(CheckPickerDate(QDate(), false), "Data Final inválida!");
    EXPECT_EQ(CheckPickerDate(d("01/01/2025"), false), "");
    // The window is checked before anything else.
    Criteria c = window("15/01/2025", "16/03/2025");
    // "12.3" would fail the tax-id digit check, so getting the window message proves the window is
    // checked first.
    c.numCnpj = "12.3";
    const Outcome o = BuildSearch(c);
    EXPECT_EQ(o.refusal.message, kOverTwoMonths);
    // Window refusals carry this title and point at the start box, while box refusals below carry
    // kTitle.
    EXPECT_EQ(o.refusal.title, "ÊRRO");
    EXPECT_EQ(o.refusal.box, Box::DataInic);
}

TEST(ValiditySearch, BoxChecksInTheirOrder)
{
    // The window 01/03–30/04 lies within two months, so any refusal here comes from the boxes; the
    // title is checked only when there is a refusal.
    auto refusal = [](const char* cnpj, bool exact, const char* name, int location) {
        Criteria c = window("01/03/2025", "30/04/2025");
        c.numCnpj = cnpj;
        c.cnpjExact = exact;
        c.nomeProcurador = name;
        c.location = location;
        const Outcome o = BuildSearch(c);
        if (o.refusal) {
            EXPECT_EQ(o.refusal.title, kTitle);
        }
        return o.refusal.message;
    };
    // A non-digit in the tax id is reported before the name is looked at, whether the match is
    // exact or partial.
    EXPECT_EQ(refusal("12.345", false, "ab", 1), searchchecks::kTaxIdDigits);
    EXPECT_EQ(refusal("123-4567", true, "", 0), searchchecks::kTaxIdDigits);
    // Six digits are refused for an exact match, and four are refused for a partial one, while
    // five pass as partial.
    EXPECT_EQ(refusal("123456", true, "ab", 1), searchchecks::kTaxIdExactLength);
    EXPECT_EQ(refusal("1234", false, "ab", 1), searchchecks::kTaxIdPartialLength);
    // Three characters are too short for a name with location 1 or 3. With location 0 one
    // character is accepted, and four pass with location 2.
    EXPECT_EQ(refusal("12345", false, "abc", 1), kAttorneyTooShort);
    EXPECT_EQ(refusal("", false, "abc", 3), kAttorneyTooShort);
    EXPECT_EQ(refusal("", false, "a", 0), "");
    EXPECT_EQ(refusal("", false, "abcd", 2), "");
    Criteria c = window("01/03/2025", "30/04/2025");
    c.nomeProcurador = "abc";
    c.location = 1;
    // The refusal points at the box whose check failed; once the tax id is wrong as well, its box
    // wins because it is checked earlier.
    EXPECT_EQ(BuildSearch(c).refusal.box, Box::NomeProcurador);
    c.numCnpj = "1";
    EXPECT_EQ(BuildSearch(c).refusal.box, Box::NumCNPJ);
}

TEST(ValiditySearch, ConditionPieces)
{
    Criteria c = window("01/03/2025", "30/04/2025");
    // With only one code filled, the condition uses "="; its text is the code alone, and the dates
    // appear as yyyy-MM-dd.
    c.desp[1] = "X";
    Outcome o = BuildSearch(c);
    EXPECT_EQ(o.search.whereClause, "(vigencia between '2025-03-01' and '2025-04-30') AND r.despacho ='X'");
    EXPECT_EQ(o.search.despText, "X");

    // Empty code boxes are skipped, two or more codes use "in", and the title text joins the codes
    // with "/".
    c.desp = QStringList{"A", "", "B"};
    o = BuildSearch(c);
    EXPECT_EQ(o.search.whereClause, "(vigencia between '2025-03-01' and '2025-04-30') AND r.despacho in ('A','B')");
    EXPECT_EQ(o.search.despText, "A/B");
    // The codes keep the order of their boxes; they are not sorted.
    c.desp = QStringList{"A", "C", "B"};
    o = BuildSearch(c);
    EXPECT_TRUE(o.search.whereClause.endsWith(" AND r.despacho in ('A','C','B')"));
    EXPECT_EQ(o.search.despText, "A/C/B");
    // A quote typed in a code is doubled; the title keeps it as typed.
    c.desp = QStringList{"", "", "IP'AS"};
    o = BuildSearch(c);
    EXPECT_TRUE(o.search.whereClause.endsWith(" AND r.despacho ='IP''AS'"));
    EXPECT_EQ(o.search.despText, "IP'AS");
    // Quote doubling also applies inside the "in" list.
    c.desp = QStringList{"A'", "B", ""};
    EXPECT_TRUE(BuildSearch(c).search.whereClause.endsWith(" AND r.despacho in ('A''','B')"));
    // A code of digits only also looks for its number; "3" and "003" are one code.
    c.desp = QStringList{"", "003", ""};
    // "003" is all digits, so its number without leading zeros, '3', is added to the list.
    EXPECT_TRUE(BuildSearch(c).search.whereClause.endsWith(" AND r.despacho in ('003','3')"));
    // "3" and "003" are one number and are refused as repeated; "IPAS003" is not all digits, so it
    // is compared only as text.
    EXPECT_EQ(CheckDesp({"3", "", "003"}, 3), kDespRepeated);
    EXPECT_TRUE(CheckDesp({"3", "", "IPAS003"}, 3).isEmpty());

    Criteria t = window("05/01/2025", "05/01/2025");
    t.numCnpj = "12345";
    t.cnpjExact = false;
    // A partial tax id is wrapped in % on both sides of a LIKE.
    EXPECT_EQ(where(t), "(vigencia between '2025-01-05' and '2025-01-05') AND r.cgccpf LIKE '%12345%'");
    t.numCnpj = "12345678901";
    t.cnpjExact = true;
    t.nomeProcurador = "d'avila";
    // An exact tax id uses "="; the name is upper-cased, its quote is doubled, and with the
    // default location it is compared with "=".
    EXPECT_EQ(where(t), "(vigencia between '2025-01-05' and '2025-01-05') AND r.cgccpf = '12345678901' AND "
                        "procurador = 'D''AVILA'");
    t.numCnpj.clear();
    const QString head = "(vigencia between '2025-01-05' and '2025-01-05')";
    // Start-only puts % after the name, anywhere puts it on both sides, and end-only puts it
    // before.
    t.location = SoNoInicio;
    EXPECT_EQ(where(t), head + " AND procurador LIKE 'D''AVILA%'");
    t.location = EmQualquerParte;
    EXPECT_EQ(where(t), head + " AND procurador LIKE '%D''AVILA%'");
    t.location = SoNoFinal;
    EXPECT_EQ(where(t), head + " AND procurador LIKE '%D''AVILA'");
}

TEST(ValiditySearch, TitleOnOneOrTwoLines)
{
    Criteria c = window("01/03/2025", "30/04/2025");
    // With no boxes filled, the title is the window alone.
    EXPECT_EQ(Title(c, ""), "Pesquisa por Data de Vigência entre 01/03/2025 e 30/04/2025");
    c.numCnpj = "12345";
    c.cnpjExact = false;
    // Each piece is preceded by seven blanks; the despacho piece appears only when a text is
    // passed, and a non-exact tax id is marked Parcial.
    EXPECT_EQ(Title(c, "A/B"), "Pesquisa por Data de Vigência entre 01/03/2025 e 30/04/2025       Despacho = A/B"
                               "       CNPJ/CPF/INPI = 12345 Parcial");
    c.nomeProcurador = "Alfa";
    c.location = Exata;
    c.cnpjExact = true;
    // A name moves its piece to a second line, which starts with "\r\n." and 34 blanks; the Exata
    // location is shown as Exato.
    const QString two = Title(c, "");
    EXPECT_EQ(two, "Pesquisa por Data de Vigência entre 01/03/2025 e 30/04/2025       CNPJ/CPF/INPI = 12345 Exato\r\n."
                       + QString(34, ' ') + "Procurador = Alfa - Exato");
    // Locations 1 to 3 are all shown as Parcial.
    for (int loc = 1; loc <= 3; ++loc) {
        c.location = loc;
        EXPECT_TRUE(Title(c, "").endsWith("Procurador = Alfa - Parcial")) << loc;
    }
}

TEST(frmPesquisaVigencia, LoadsOnToday)
{
    TestDb t;
    TestUi u;
    TestClock clock;
    // Both dates start on the clock's today.
    clock.todayValue = QDate(2025, 3, 14);
    Screen s;
    EXPECT_EQ(s->objectName(), "frmPesquisaVigencia");
    EXPECT_EQ(s->Label1()->text(), "Pesquisa por Data de Vigência do Processo");
    EXPECT_EQ(s->DataInic()->date(), clock.todayValue);
    EXPECT_EQ(s->DataFinal()->date(), clock.todayValue);
    EXPECT_EQ(s->DataInic()->displayFormat(), "dd/MM/yyyy");
    EXPECT_EQ(s->DataInic()->text(), "14/03/2025");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame5")->title(), "Vigência entre as datas (diferença máxima de 2 meses)");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame3")->title(), "Último Despacho");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame1")->title(), "CNPJ, CPF ou # INPI");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame4")->title(), "Procurador");
    EXPECT_EQ(s->findChild<QLabel*>("Label3")->text(), "e");
    EXPECT_EQ(s->findChild<QLabel*>("Label4")->text(), "Dê um clique no cabeçalho da coluna para classificar a coluna");
    // There are three despacho boxes of seven characters, a 14-character tax id and a
    // 100-character name; the first option of each group starts checked.
    EXPECT_EQ(s->findChildren<QLineEdit*>("Desp").size(), 3);
    EXPECT_EQ(s->Desp(1)->maxLength(), 7);
    EXPECT_EQ(s->NumCNPJ()->maxLength(), 14);
    EXPECT_EQ(s->NomeProcurador()->maxLength(), 100);
    EXPECT_TRUE(s->OptCNPJ(0)->isChecked());
    EXPECT_TRUE(s->OptLocation(0)->isChecked());
    EXPECT_EQ(s->OptLocation(3)->text(), "Só no final");
    // The fatal assert keeps the column lookups below from running on a grid of the wrong width.
    ASSERT_EQ(s->gridModel()->columnCount(), 14);
    EXPECT_EQ(s->gridModel()->headerData(6, Qt::Horizontal).toString(), "Vigência");
    EXPECT_EQ(s->gridModel()->field(6), "vigencia");
    EXPECT_EQ(s->gridModel()->headerData(7, Qt::Horizontal).toString(), "Marca");
    EXPECT_TRUE(u.messages.isEmpty());
}

TEST(frmPesquisaVigencia, DispatchBoxesUpperCaseAndRefuseRepeats)
{
    TestDb t;
    TestUi u;
    TestClock clock;
    Screen s;
    // Leaving a typed despacho box upper-cases it with no message.
    s.type(s->Desp(1), "ipas009");
    QTest::mouseClick(s->Desp(2), Qt::LeftButton);
    EXPECT_EQ(s->Desp(1)->text(), "IPAS009");
    EXPECT_TRUE(u.messages.isEmpty());
    // Set without typing, the box is upper-cased only by the search, which then refuses the
    // repeat: style 16, focus on the repeated box, and no condition stored.
    s->Desp(2)->setText("ipas009");
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    EXPECT_EQ(s->Desp(2)->text(), "IPAS009");
    EXPECT_EQ(texts(u), QStringList{"Despacho já selecionado !"});
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_EQ(u.lastMessage().title, kTitle);
    EXPECT_EQ(QApplication::focusWidget(), s->Desp(2));
    EXPECT_TRUE(s->WhereClause.isEmpty());

    s->Desp(2)->clear();
    s.type(s->Desp(3), "x");
    u.clear();
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    // Two messages come from a search that runs (see ShowsTheQueryThenSearches). With the clock
    // left unset, both dates are 24/04/2012, as the clause shows.
    ASSERT_EQ(u.messages.size(), 2);
    EXPECT_EQ(s->WhereClause, "(vigencia between '2012-04-24' and '2012-04-24') AND r.despacho in ('IPAS009','X')");
    EXPECT_EQ(s->DespText, "IPAS009/X");
}

TEST(frmPesquisaVigencia, RefusalsLeaveEverythingAsItWas)
{
    TestDb t;
    TestUi u;
    TestClock clock;
    clock.todayValue = QDate(2025, 3, 14);
    Screen s;
    s->Desp(1)->setText("A");
    // A first search that succeeds gives a stored condition and text, which every refusal below
    // must leave alone.
    s->Pesquisar_Click();
    const QString where = s->WhereClause;
    ASSERT_FALSE(where.isEmpty());
    ASSERT_EQ(s->DespText, "A");

    // Each refusal must show exactly one message with style 16 and the given title, and put the
    // focus on the failing box. It must never show the hourglass.
    auto refused = [&](const QString& message, const QString& title, QWidget* focus) {
        u.clear();
        s->setFocus();
        s->Pesquisar_Click();
        ASSERT_EQ(texts(u), QStringList{message});
        EXPECT_EQ(u.lastMessage().style, 16);
        EXPECT_EQ(u.lastMessage().title, title);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(s->WhereClause, where);
        EXPECT_EQ(s->DespText, "A");
        EXPECT_FALSE(u.pointerHistory.contains(vb::Hourglass));
    };
    // The box now differs from the stored "A", so an unchanged DespText proves that the refused
    // search wrote nothing.
    s->Desp(1)->setText("B");
    // Today is 14/03, so a start of 15/03 is after the end.
    s->DataInic()->setDate(QDate(2025, 3, 15));
    refused(kStartAfterEnd, "ÊRRO", s->DataInic());
    // 13/01 to 14/03 is one day over two months. 14/01 is exactly two months, which lets the
    // tax-id checks run.
    s->DataInic()->setDate(QDate(2025, 1, 13));
    refused(kOverTwoMonths, "ÊRRO", s->DataInic());
    s->DataInic()->setDate(QDate(2025, 1, 14));
    s->NumCNPJ()->setText("12 345");
    refused(searchchecks::kTaxIdDigits, kTitle, s->NumCNPJ());
    s->NumCNPJ()->setText("123456");
    refused(searchchecks::kTaxIdExactLength, kTitle, s->NumCNPJ());
    // The second option makes the match partial, where four digits are too few.
    s->OptCNPJ(1)->setChecked(true);
    s->NumCNPJ()->setText("1234");
    refused(searchchecks::kTaxIdPartialLength, kTitle, s->NumCNPJ());
    // Five digits pass as partial, so the name check is the one left to fail.
    s->NumCNPJ()->setText("12345");
    s->NomeProcurador()->setText("abc");
    s->OptLocation(1)->setChecked(true);
    refused(kAttorneyTooShort, kTitle, s->NomeProcurador());
}

TEST(frmPesquisaVigencia, ShowsTheQueryThenSearches)
{
    TestDb t;
    TestUi u;
    TestClock clock;
    clock.todayValue = QDate(2025, 3, 14);
    TitleHooks h;
    t.db().execute("INSERT INTO Procuradores (codprocurador, procurador) VALUES (2, 'D''AVILA & CIA')");
    addProcess(t, {.processo = 1, .despacho = "IPAS158", .cgccpf = "12345678000199", .codprocurador = 2});
    addProcess(t, {.processo = 2, .despacho = "IPAS158", .codprocurador = 0});
    addProcess(t, {.processo = 3, .despacho = "IPAS009", .codprocurador = 1});
    addProcess(t, {.processo = 4, .despacho = "IPAS158"});
    addProcess(t, {.processo = 5, .despacho = "IPAS158", .codprocurador = 2});
    // With today as 14/03, processes 1 to 3 fall in the first window; 4 (14/05) and 5 (13/03) fall
    // outside it.
    t.db().execute("UPDATE Processos SET vigencia = '2025-03-14' WHERE processo IN (1, 2, 3)");
    t.db().execute("UPDATE Processos SET vigencia = '2025-05-14' WHERE processo = 4");
    t.db().execute("UPDATE Processos SET vigencia = '2025-03-13' WHERE processo = 5");
    Screen s;

    // The whole query is shown first, with no icon nor title; the grid
    // still shows the earlier page while it is open.
    int rowsWhileShown = -1;
    // The grid's row count is taken at the moment the query text is shown, which proves the grid
    // still holds the earlier page.
    u.onMessage = [&](const RecordedMessage& m) {
        if (m.text.startsWith("SELECT")) rowsWhileShown = s->MarcaRevista().recordset().recordCount();
    };
    s->Pesquisar_Click();
    ASSERT_EQ(u.messages.size(), 2);
    // The first page asks for 1000 rows from offset 0.
    EXPECT_EQ(u.messages[0].text, "SELECT first 1000 skip 0" + kSelectList
                                      + "(vigencia between '2025-03-14' and '2025-03-14')");
    EXPECT_EQ(u.messages[0].style, 0);
    EXPECT_EQ(u.messages[0].title, "");
    EXPECT_EQ(rowsWhileShown, 0);
    EXPECT_EQ(s.found(), "1,2,3");
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados 3 Processos que atendem à pesquisa !");
    EXPECT_EQ(u.lastMessage().title, kTitle);
    // Without an attorney the row is listed with an empty one.
    Recordset& rs = s->MarcaRevista().recordset();
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.at(r, "processo").toInt() == 2) {
            EXPECT_TRUE(rs.at(r, "procurador").toString().isEmpty());
        }
    // Dates are shown in the grid as dd/MM/yyyy.
    EXPECT_EQ(s->gridModel()->data(s->gridModel()->index(0, 6)).toString(), "14/03/2025");

    u.clear();
    // In the window 13/03–13/05 with IPAS158, the results are 1, 2 and 5: 3 has IPAS009, and 4
    // (14/05) is one day past the end. The count of 3 comes from the earlier grid.
    s->DataInic()->setDate(QDate(2025, 3, 13));
    s->DataFinal()->setDate(QDate(2025, 5, 13));
    s->Desp(3)->setText("IPAS158");
    s->Pesquisar_Click();
    EXPECT_EQ(rowsWhileShown, 3);
    EXPECT_EQ(s.found(), "1,2,5");
    // Process 2 has no attorney, so "anywhere" on d'avila leaves 1 and 5.
    s->NomeProcurador()->setText("d'avila");
    s->OptLocation(2)->setChecked(true);
    s->Pesquisar_Click();
    EXPECT_EQ(s.found(), "1,5");
    QTest::mouseClick(s->NumCNPJ(), Qt::LeftButton);
    // The trailing blank is dropped (the title below shows 78000), and 78000 lies inside
    // 12345678000199.
    typing::retype("78000 ");
    s->OptCNPJ(1)->setChecked(true);
    s->Pesquisar_Click();
    EXPECT_EQ(s.found(), "1");
    s->OptLocation(0)->setChecked(true);
    // The exact match succeeds on the whole name once it is upper-cased.
    s->NomeProcurador()->setText("d'avila & cia");
    s->Pesquisar_Click();
    EXPECT_EQ(s.found(), "1");
    s->NomeProcurador()->setText("cia");
    s->OptLocation(3)->setChecked(true);
    u.clear();
    s->Pesquisar_Click();
    EXPECT_EQ(texts(u), QStringList{kAttorneyTooShort});
    // A blank at an end is no character of the name.
    QTest::mouseClick(s->NomeProcurador(), Qt::LeftButton);
    typing::retype(" cia ");
    u.clear();
    s->Pesquisar_Click();
    EXPECT_EQ(texts(u), QStringList{kAttorneyTooShort});
    // " & cia " trimmed is "& cia", five characters counting the inner blank, which is enough.
    typing::retype(" & cia ");
    s->Pesquisar_Click();
    EXPECT_EQ(s.found(), "1");

    // Changed after the search, the window and the boxes are not in its titles.
    QTest::mouseClick(s->DataFinal(), Qt::LeftButton);
    typing::retype("20/05/2025");
    QTest::mouseClick(s->NomeProcurador(), Qt::LeftButton);
    typing::retype("beta");
    // Export and print take the titles stored by the last search, not the boxes as retyped.
    s->Exportar_Click();
    s->VisImp_Click();
    const QString title = "Pesquisa por Data de Vigência entre 13/03/2025 e 13/05/2025       Despacho = IPAS158"
                          "       CNPJ/CPF/INPI = 78000 Parcial\r\n."
                          + QString(34, ' ') + "Procurador = & cia - Parcial";
    EXPECT_EQ(h.exportTitles, QStringList{title});
    EXPECT_EQ(h.printTitles, QStringList{title});

    // Nothing found: the message carries the screen's title.
    s->NumCNPJ()->clear();
    s->NomeProcurador()->clear();
    s->Desp(3)->clear();
    s->DataInic()->setDate(QDate(2024, 1, 1));
    s->DataFinal()->setDate(QDate(2024, 1, 31));
    u.clear();
    s->Pesquisar_Click();
    // The first message is the query and the second is the result.
    EXPECT_EQ(texts(u).value(1), "Não foi encontrada nenhum Processo que atendesse à pesquisa !");
    EXPECT_EQ(u.lastMessage().title, kTitle);
    EXPECT_TRUE(s->DespText.isEmpty());
}

TEST(frmPesquisaVigencia, PageMovesCarryTheTitle)
{
    TestDb t;
    TestUi u;
    TestClock clock;
    // All 1500 rows are dated on the unset clock's today, so the opening window finds them; 1500
    // rows exceed one 1000-row page, so NextRegs shows.
    addMany(t, 10000000, 1500, "MARCA");
    t.db().execute("UPDATE Processos SET vigencia = '2012-04-24'");
    Screen s;
    s->Pesquisar_Click();
    ASSERT_FALSE(s->NextRegs()->isHidden());
    EXPECT_EQ(u.lastMessage().title, kTitle);
    s->NextRegs_Click();
    // The count message reports the total, 1500, on every page.
    EXPECT_EQ(u.lastMessage().text, "Foram encontrados 1500 Processos que atendem à pesquisa !");
    EXPECT_EQ(u.lastMessage().title, kTitle);
    s->PrevRegs_Click();
    EXPECT_EQ(u.lastMessage().title, kTitle);
    // Page moves do not show the query again.
    int queries = 0;
    for (const RecordedMessage& m : u.messages) queries += m.text.startsWith("SELECT");
    EXPECT_EQ(queries, 1);
}

TEST(frmPesquisaVigencia, DatesAreSearchedAsTyped)
{
    using namespace typing;
    TestDb t;
    TestUi u;
    TestClock clock;
    clock.todayValue = QDate(2026, 12, 9);
    TitleHooks h;
    addProcess(t, {.processo = 1});
    t.db().execute("UPDATE Processos SET vigencia = '2021-04-01'");
    Screen s;
    // The screen opens with the focus on the start date.
    ASSERT_EQ(focused(), s->DataInic());

    // With the slashes, without them, one-digit day and month.
    for (const char* start : {"01/04/2021", "1/4/2021", "01042021"}) {
        if (focused() != s->DataInic()) QTest::mouseClick(s->DataInic(), Qt::LeftButton);
        type(QString::fromLatin1(start));
        tab();
        ASSERT_EQ(focused(), s->DataFinal());
        type("1/5/2021");
        u.clear();
        QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
        ASSERT_FALSE(u.messages.isEmpty()) << start;
        EXPECT_EQ(s->WhereClause, "(vigencia between '2021-04-01' and '2021-05-01')") << start;
        EXPECT_EQ(s.found(), "1") << start;
        s->Exportar_Click();
        // The latest export title shows the dates as the search read them.
        EXPECT_EQ(h.exportTitles.value(h.exportTitles.size() - 1),
                  "Pesquisa por Data de Vigência entre 01/04/2021 e 01/05/2021")
            << start;
    }

    // A day that does not exist is refused on leaving the box and the
    // focus stays there, on the text as typed, to be corrected.
    QTest::mouseClick(s->DataInic(), Qt::LeftButton);
    // 2021 is not a leap year, so 29/02 does not exist.
    type("29/02/2021");
    u.clear();
    tab();
    ASSERT_EQ(texts(u), QStringList{kStartInvalid});
    EXPECT_EQ(u.lastMessage().title, "ÊRRO");
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_EQ(focused(), s->DataInic());
    EXPECT_EQ(s->DataInic()->text(), "29/02/2021");
    type("28/02/2021");
    tab();
    EXPECT_EQ(focused(), s->DataFinal());
    // The arrow of a box checks the box left first, as a click in it does.
    QTest::mouseClick(s->Desp(1), Qt::LeftButton);
    type("ipas158");
    tab();
    type("IPAS158");
    u.clear();
    // The calendar arrow is a tool button inside the date box; clicking it first checks the box
    // being left.
    auto* arrow = s->DataInic()->findChild<QToolButton*>();
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(texts(u), QStringList{"Despacho já selecionado !"});
    EXPECT_EQ(focused(), s->Desp(2));
    // The repeat in Desp(2) blocks the arrow: focus goes back to that box and the calendar stays
    // closed.
    EXPECT_FALSE(s->DataInic()->calendarShown());
    retype("IPAS009");
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_TRUE(s->DataInic()->calendarShown());
    // Escape closes the calendar without changing the date.
    press(Qt::Key_Escape);
    EXPECT_EQ(s->DataInic()->text(), "28/02/2021");

    QTest::mouseClick(s->DataFinal(), Qt::LeftButton);
    // 31/04 does not exist; the refusal keeps the earlier condition.
    type("31/04/2021");
    u.clear();
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    ASSERT_EQ(texts(u), QStringList{kEndInvalid});
    EXPECT_EQ(s->WhereClause, "(vigencia between '2021-04-01' and '2021-05-01')");
    // Left by the program's own move, it is refused by the search too.
    s->NumCNPJ()->setFocus(Qt::OtherFocusReason);
    u.clear();
    s->Pesquisar_Click();
    EXPECT_EQ(texts(u), QStringList{kEndInvalid});
    EXPECT_EQ(focused(), s->DataFinal());
    EXPECT_EQ(s->WhereClause, "(vigencia between '2021-04-01' and '2021-05-01')");
    // So is the start.
    retype("30/04/2021");
    QTest::mouseClick(s->DataInic(), Qt::LeftButton);
    type("31/02/2021");
    s->NumCNPJ()->setFocus(Qt::OtherFocusReason);
    u.clear();
    s->Pesquisar_Click();
    EXPECT_EQ(texts(u), QStringList{kStartInvalid});
    EXPECT_EQ(focused(), s->DataInic());

    // Pasted as copied from a document; a paste holding no date is refused.
    paste(" 01/04/2021 ");
    tab();
    paste("1.5.2021\r\n", true);  // with the context menu
    QTest::mouseClick(s->Pesquisar(), Qt::LeftButton);
    EXPECT_EQ(s->WhereClause,
              "(vigencia between '2021-04-01' and '2021-05-01') AND r.despacho in ('IPAS158','IPAS009')");
    s->Exportar_Click();
    // Three exports in the loop plus this one make it the fourth entry, index 3.
    EXPECT_EQ(h.exportTitles.value(3), "Pesquisa por Data de Vigência entre 01/04/2021 e 01/05/2021       Despacho = "
                                       "IPAS158/IPAS009");
    QTest::mouseClick(s->DataFinal(), Qt::LeftButton);
    u.clear();
    // A paste holding no date is refused at once, and the previous end date is kept.
    paste("maio de 2021");
    EXPECT_EQ(texts(u), QStringList{kEndInvalid});
    EXPECT_EQ(s->DataFinal()->date(), QDate(2021, 5, 1));
}
