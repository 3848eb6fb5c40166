// The tax-id search: its checks in their order, condition and titles, and
// the screen searching a filled database.
#include "SearchFixture.h"
#include "ShownScreen.h"
#include "TitleHooks.h"
#include "search/SearchChecks.h"
#include "search/TaxIdSearch.h"
#include "search/frmPesquisaCNPJ.h"
#include "support/TestUi.h"
#include "support/Typing.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace taxidsearch;
using namespace searchfixture;

namespace {

// Screen adds to ShownScreen one helper that drives the tax-id box, the match option and the
// search button the way a user would.
struct Screen : ShownScreen<frmPesquisaCNPJ> {
    // Clicks into the tax-id box, retypes the text, picks option 0 for an exact match or option 1
    // for a partial one, runs the search and returns found(), which the tests compare with
    // comma-joined process numbers such as "1,3".
    QString search(const QString& text, bool exact)
    {
        QTest::mouseClick(f->NumCNPJ(), Qt::LeftButton);
        typing::retype(text);
        if (text.isEmpty()) typing::press(Qt::Key_Delete);
        f->OptLocation(exact ? 0 : 1)->setChecked(true);
        f->Pesquisar_Click();
        return found();
    }
};

}  // namespace

TEST(TaxIdSearch, ChecksInTheirOrder)
{
    EXPECT_EQ(BuildSearch("", true).refusal, "Número do CNPJ, CPF ou INPI é obrigatório !");
    EXPECT_FALSE(BuildSearch("", true).pastDigits);
    // A blank at either end, a sign, a letter and full-width digits are all refused here. Yet the
    // screen test below expects "1234567 " to find process 3, so the screen does not pass the
    // typed text to this check unchanged.
    for (const char* t : {"12.345.678/0001-99", "1234567 ", " 1234567", "-123456", "12a4567", "１２３４５６７"}) {
        const Outcome o = BuildSearch(t, true);
        EXPECT_EQ(o.refusal, searchchecks::kTaxIdDigits) << t;
        EXPECT_FALSE(o.pastDigits) << t;
    }
    // Digits only, then the length by match type.
    for (const char* t : {"123456", "12345678", "1234567890123"}) {
        const Outcome o = BuildSearch(t, true);
        EXPECT_EQ(o.refusal, searchchecks::kTaxIdExactLength) << t;
        EXPECT_TRUE(o.pastDigits) << t;
    }
    // A partial match needs at least 5 digits: "1234" is refused and "12345" passes.
    EXPECT_EQ(BuildSearch("1234", false).refusal, searchchecks::kTaxIdPartialLength);
    EXPECT_TRUE(BuildSearch("12345", false).refusal.isEmpty());
    for (const char* t : {"1234567", "12345678901", "12345678000199"})
        EXPECT_TRUE(BuildSearch(t, true).refusal.isEmpty()) << t;
    EXPECT_TRUE(HasNonDigit("1 2"));
    // An empty text has no non-digit, so emptiness is caught only by the required check above.
    EXPECT_FALSE(HasNonDigit(""));
}

// An exact match compares with equality, and a partial one uses LIKE with % on both sides. The
// export title quotes the text at its end with "Exata"/"Parcial", while the print title puts it
// unquoted in the middle with "Exato"/"Parcial".
TEST(TaxIdSearch, ConditionAndTitles)
{
    EXPECT_EQ(BuildSearch("1234567", true).whereClause, "r.cgccpf = '1234567'");
    EXPECT_EQ(BuildSearch("78000", false).whereClause, "r.cgccpf LIKE '%78000%'");
    EXPECT_EQ(ExportTitle("1234567", true), "Pesquisa por CNPJ/CPF/INPI do Titular - Exata - '1234567'");
    EXPECT_EQ(ExportTitle("78000", false), "Pesquisa por CNPJ/CPF/INPI do Titular - Parcial - '78000'");
    EXPECT_EQ(PrintTitle("1234567", true), "Pesquisa por CNPJ/CPF/INPI do Titular - 1234567 - Exato");
    EXPECT_EQ(PrintTitle("78000", false), "Pesquisa por CNPJ/CPF/INPI do Titular - 78000 - Parcial");
}

TEST(frmPesquisaCNPJ, SearchesAFilledDatabase)
{
    TestDb t;
    TestUi u;
    TitleHooks h;
    addProcess(t, {.processo = 1, .cgccpf = "12345678000199"});
    addProcess(t, {.processo = 2, .cgccpf = "98765432100"});
    addProcess(t, {.processo = 3, .cgccpf = "1234567"});
    // Process 4 has a null tax id, so no search below should return it.
    addProcess(t, {.processo = 4, .cgccpf = QString()});
    Screen s;
    EXPECT_EQ(s->objectName(), "frmPesquisaCNPJ");
    EXPECT_EQ(s->Label1()->text(), kTitle);
    EXPECT_EQ(s->findChild<QLabel*>("txt23")->text(), "CNPJ, CPF ou #INPI :");
    EXPECT_EQ(s->findChild<QGroupBox*>("Frame1")->title(), "Tipo de Pesquisa");
    EXPECT_EQ(s->NumCNPJ()->maxLength(), 14);
    EXPECT_EQ(s->findChildren<QRadioButton*>("OptLocation").size(), 2);
    EXPECT_EQ(s->OptLocation(1)->text(), "Parcial");
    EXPECT_TRUE(s->OptLocation(0)->isChecked());
    EXPECT_EQ(s->gridModel()->columnCount(), 13);

    EXPECT_EQ(s.search("12345678000199", true), "1");
    EXPECT_EQ(u.lastMessage().title, kTitle);
    // Exact means equality: process 1's id starts with 1234567, but only process 3 is found.
    EXPECT_EQ(s.search("1234567 ", true), "3");
    // A partial search on "12345" finds 1 and 3, whose ids both contain it. Process 2's id,
    // 98765432100, does not.
    EXPECT_EQ(s.search("12345 ", false), "1,3");
    EXPECT_EQ(s.search("43210", false), "2");
    EXPECT_EQ(s->SelectList, resultgrid::kPlainSelectList);
    // The box is changed to an exact 14-digit text without searching. The export and print titles
    // at 106-107 still name the last search run (partial, 43210), so the titles come from that
    // search and not from the boxes.
    QTest::mouseClick(s->NumCNPJ(), Qt::LeftButton);
    typing::retype("12345678000199");
    QTest::mouseClick(s->OptLocation(0), Qt::LeftButton);
    s->Exportar_Click();
    s->VisImp_Click();
    EXPECT_EQ(h.exportTitles, QStringList{"Pesquisa por CNPJ/CPF/INPI do Titular - Parcial - '43210'"});
    EXPECT_EQ(h.printTitles, QStringList{"Pesquisa por CNPJ/CPF/INPI do Titular - 43210 - Parcial"});
    EXPECT_EQ(s.search("55555555555", true), "");
    EXPECT_EQ(u.lastMessage().text, "Não foi encontrada nenhum Processo que atendesse à pesquisa !");
    EXPECT_EQ(u.lastMessage().title, kTitle);
}

TEST(frmPesquisaCNPJ, RefusedSearchesKeepThePageAndStatus)
{
    TestDb t;
    TestUi u;
    addMany(t, 10000000, 1001, "MARCA");
    // Every process gets the same id, so one exact search returns all 1001 rows and needs more
    // than one page.
    t.db().execute("UPDATE Processos SET cgccpf = '12345678000199'");
    Screen s;
    s.search("12345678000199", true);
    ASSERT_FALSE(s->NextRegs()->isHidden());
    ASSERT_EQ(s->HasResults, 1);
    const QString status = s->TotProcLbl()->text();

    // Not digits: nothing changes, sorting of the page still works.
    u.clear();
    s.search("12.345", false);
    EXPECT_EQ(u.lastMessage().text, searchchecks::kTaxIdDigits);
    EXPECT_EQ(u.lastMessage().style, 16);
    EXPECT_EQ(u.lastMessage().title, kTitle);
    EXPECT_EQ(QApplication::focusWidget(), s->NumCNPJ());
    EXPECT_EQ(s->HasResults, 1);
    s.search("", false);
    EXPECT_EQ(u.lastMessage().text, kRequired);
    EXPECT_EQ(s->HasResults, 1);

    // Stopped by the length: the page stays but is no longer sorted.
    s->setFocus();
    // "1234" passes the digit check but is too short for a partial search. The sorting flag drops
    // to 0, while the status text, the previous condition and the next-page button stay as they
    // were.
    s.search("1234", false);
    EXPECT_EQ(u.lastMessage().text, searchchecks::kTaxIdPartialLength);
    EXPECT_EQ(QApplication::focusWidget(), s->NumCNPJ());
    EXPECT_EQ(s->HasResults, 0);
    EXPECT_EQ(s->TotProcLbl()->text(), status);
    EXPECT_EQ(s->WhereClause, "r.cgccpf = '12345678000199'");
    EXPECT_FALSE(s->NextRegs()->isHidden());
    EXPECT_EQ(u.messages.size(), 3);
    EXPECT_FALSE(u.pointerHistory.contains(vb::Hourglass));
    // The next page still pages the kept condition: 1001 rows leave one row for the second page.
    s->NextRegs_Click();
    EXPECT_EQ(s->MarcaRevista().recordset().recordCount(), 1);
    EXPECT_EQ(u.lastMessage().title, kTitle);
}
