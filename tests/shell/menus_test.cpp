// The three menus, the about box and the administrator gate: what each
// entry shows, which windows are visible afterwards, and the right.

#include "support/OnScreenCheck.h"
#include "support/TestDb.h"
#include "support/TestUi.h"
#include "shell/DBSpecifics.h"
#include "shell/MenuGeral.h"
#include "shell/OnScreen.h"
#include "shell/frmAbout.h"
#include "shell/frmMenuPesquisas.h"
#include "shell/frmMenuUtilitarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gathers the object names of the top-level widgets now shown and sorts them, so that a test can
// compare the whole set of open windows with one QStringList whatever order QApplication lists
// them in, e.g. only "MenuGeral" after a refused click.
QStringList visibleWindows()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) names << w->objectName();
    names.sort();
    return names;
}

// Names are taken as UTF-8 because some carry accents, such as "Utilitários". When no push button
// has that name, a non-fatal failure is recorded and null comes back, so the test goes on and
// reports the rest.
QPushButton* button(QWidget* w, const char* name)
{
    auto* b = w->findChild<QPushButton*>(QString::fromUtf8(name));
    if (!b) ADD_FAILURE() << "no button " << name;
    return b;
}

// Records a non-fatal failure when no label has that name and gives empty text then, so a missing
// label and an empty office line both compare equal to QString().
QString labelText(QWidget* w, const char* name)
{
    auto* l = w->findChild<QLabel*>(QString::fromUtf8(name));
    if (!l) ADD_FAILURE() << "no label " << name;
    return l ? l->text() : QString();
}

// Runs the deletions queued by deleteLater at once, without entering an event loop; the tests need
// it to see a window that deletes itself on close actually gone, and TearDown needs it so nothing
// queued outlives the fixture.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Each test gets a new main menu with the administrator flag off and a fixed office name. Every
// entry the menus announce is stored together with the pointer shape of that moment. Calls to
// endProgram are counted rather than ending the run.
class Menus : public ::testing::Test {
protected:
    // AdminFlag and OfficeName are set before the menu is built because a menu reads the office
    // line when it is constructed, as the office-name tests show.
    void SetUp() override
    {
        AdminFlag = 0;
        OfficeName = QStringLiteral("Marcas & Patentes Ltda");
        menu = std::make_unique<MenuGeral>();
        // Counting replaces the real ending, so both "Encerrar Programa" and closing the main
        // window can be checked more than once in the same test.
        menu->endProgram = [this] { ++ends; };
        // The pointer is read inside the slot, so the test sees the shape at the moment the entry
        // is announced: Hourglass for most search entries, Default for the process lookup.
        QObject::connect(menu.get(), &MenuGeral::entryChosen, [this](MenuEntry e) {
            chosen << int(e);
            pointerWhenChosen << testUi.pointer();
        });
        menu->show();
    }
    // The menu is destroyed first and the deferred deletions then flushed, so the child menus it
    // queued go before the next test. AdminFlag is a shared global, so it is reset here too.
    void TearDown() override
    {
        menu.reset();
        flushDeletes();
        AdminFlag = 0;
    }
    // Raises the global flag directly, without the password prompt that the AdminButton tests go
    // through.
    void becomeAdmin() { AdminFlag = 1; }

    // Collects the messages, modal windows, input prompts and pointer changes that the menus
    // produce, which the tests then read back.
    TestUi testUi;
    // Held in a unique_ptr so that TearDown chooses when the menu dies, before the queued
    // deletions are flushed.
    std::unique_ptr<MenuGeral> menu;
    QList<int> chosen;
    QList<int> pointerWhenChosen;
    int ends = 0;
};

}  // namespace

TEST_F(Menus, EachGatedEntryRefusesWithItsOwnTitleAndLeavesTheWindows)
{
    // Each gated entry refuses under its own title, so the table pairs every button with the title
    // its message must carry.
    const struct {
        const char* button;
        QString title;
    } gated[] = {
        {"AtualizarCadastros", QStringLiteral("Atualização de Banco de Dados")},
        {"LeituraRPI", QStringLiteral("Leitura RPI")},
        {"TrocaSenha", QStringLiteral("Troca de Senha")},
        {"Utilitários", QStringLiteral("Utilitários")},
    };
    for (const auto& g : gated) {
        // Cleared on each pass, so that the count of one checks this click alone.
        testUi.clear();
        button(menu.get(), g.button)->click();
        ASSERT_EQ(testUi.messages.size(), 1) << g.button;
        EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("Acesso restrito ao administrador !"));
        EXPECT_EQ(testUi.lastMessage().style, vb::Critical);
        EXPECT_EQ(testUi.lastMessage().title, g.title);
        // A refusal hides nothing and opens nothing: the main menu stays the only window shown.
        EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")}) << g.button;
        EXPECT_TRUE(testUi.modalWindows.isEmpty());
    }
    EXPECT_TRUE(chosen.isEmpty());
    // The refused Utilitários click does not even create the utilities window.
    EXPECT_EQ(menu->utilitiesMenu(), nullptr);

    // The user-list entry of the utilities menu is gated too.
    becomeAdmin();
    // Only an administrator can open the utilities menu, so the flag is raised to open it and
    // dropped again so that the Usuarios button meets the gate.
    button(menu.get(), "Utilitários")->click();
    AdminFlag = 0;
    testUi.clear();
    button(menu->utilitiesMenu(), "Usuarios")->click();
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("Acesso restrito ao administrador !"));
    EXPECT_EQ(testUi.lastMessage().style, vb::Critical);
    EXPECT_EQ(testUi.lastMessage().title, QStringLiteral("Usuários"));
    // After the refusal the utilities menu is still the only window shown; the main menu stays
    // hidden behind it.
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("frmMenuUtilitários")});
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(Menus, TheAdministratorReachesEveryGatedEntry)
{
    becomeAdmin();
    // These three entries are only announced through entryChosen; the main menu stays shown, and
    // chosen keeps them in click order.
    button(menu.get(), "AtualizarCadastros")->click();
    button(menu.get(), "LeituraRPI")->click();
    button(menu.get(), "TrocaSenha")->click();
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")});
    button(menu.get(), "Utilitários")->click();
    // Utilitários, unlike the three above, replaces the main menu with its own window.
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("frmMenuUtilitários")});
    button(menu->utilitiesMenu(), "Usuarios")->click();
    EXPECT_TRUE(testUi.messages.isEmpty());
    EXPECT_EQ(chosen, (QList<int>{int(MenuEntry::AtualizarCadastros), int(MenuEntry::LeituraRPI),
                                  int(MenuEntry::TrocaSenha), int(MenuEntry::Usuarios)}));
    // The utilities menu opens without the hourglass.
    EXPECT_TRUE(testUi.pointerHistory.isEmpty());
}

TEST_F(Menus, SearchMenuReplacesTheMainMenuAndBringsItBack)
{
    button(menu.get(), "Pesquisas")->click();
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("frmMenuPesquisas")});
    // Opening the search menu shows the hourglass and then puts the default pointer back, exactly
    // these two shapes in this order.
    EXPECT_EQ(testUi.pointerHistory, (QList<int>{vb::Hourglass, vb::Default}));
    frmMenuPesquisas* search = menu->searchMenu();
    ASSERT_NE(search, nullptr);
    // The static current() gives the same instance the main menu holds, so search screens reach
    // the menu without going through MenuGeral.
    EXPECT_EQ(frmMenuPesquisas::current(), search);

    button(search, "VoltarMenuPrincipal")->click();
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")});

    // Opening again shows the same menu; its close box only hides it.
    button(menu.get(), "Pesquisas")->click();
    EXPECT_EQ(menu->searchMenu(), search);
    // close() returns false because the close event is refused and the window only hidden; after
    // flushDeletes the pointer is still the same object, and endProgram has not been called.
    EXPECT_FALSE(search->close());
    flushDeletes();
    EXPECT_EQ(menu->searchMenu(), search);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")});
    EXPECT_EQ(ends, 0);

    // A search screen that closes brings the search menu back only when no
    // other menu is showing: one menu at a time.
    ShowSearchMenu();
    // With the main menu showing, ShowSearchMenu does nothing.
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")});
    becomeAdmin();
    button(menu.get(), "Utilitários")->click();
    ShowSearchMenu();
    // With the utilities menu showing, the search menu still stays hidden.
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("frmMenuUtilitários")});
    button(menu->utilitiesMenu(), "Command1")->click();
    button(menu.get(), "Pesquisas")->click();
    ShowSearchMenu();
    // Once the search menu is the one showing, ShowSearchMenu leaves it as the only window.
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("frmMenuPesquisas")});
}

TEST_F(Menus, SearchEntriesAreAnnouncedModelessUnderTheHourglassTheLookupWithout)
{
    button(menu.get(), "Pesquisas")->click();
    frmMenuPesquisas* search = menu->searchMenu();
    testUi.clear();
    // Every search entry is expected under the hourglass except PesqProc, which is announced with
    // the default pointer.
    const struct {
        const char* button;
        MenuEntry entry;
        int pointer;
    } entries[] = {
        {"PesquisaMarca", MenuEntry::PesquisaMarca, vb::Hourglass},
        {"PesqTitular", MenuEntry::PesqTitular, vb::Hourglass},
        {"PesqCNPJ", MenuEntry::PesqCNPJ, vb::Hourglass},
        {"PesqProc", MenuEntry::PesqProc, vb::Default},
        {"PesqProcurador", MenuEntry::PesqProcurador, vb::Hourglass},
        {"PesqRevista", MenuEntry::PesqRevista, vb::Hourglass},
        {"PesqProprio", MenuEntry::PesqProprio, vb::Hourglass},
        {"PesqVigencia", MenuEntry::PesqVigencia, vb::Hourglass},
    };
    for (const auto& e : entries) {
        // Both lists are cleared per row, so each row checks exactly one announcement.
        chosen.clear();
        pointerWhenChosen.clear();
        button(search, e.button)->click();
        EXPECT_EQ(chosen, QList<int>{int(e.entry)}) << e.button;
        EXPECT_EQ(pointerWhenChosen, QList<int>{e.pointer}) << e.button;
        // Whatever the shape was during the announcement, the default pointer is back once the
        // click returns.
        EXPECT_EQ(testUi.pointer(), vb::Default) << e.button;
    }
    // The search menu stays beside the search screens.
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("frmMenuPesquisas")});
    EXPECT_TRUE(testUi.messages.isEmpty());
}

TEST_F(Menus, UtilitiesMenuGoesBackAndUnloadsOnItsCloseBox)
{
    becomeAdmin();
    button(menu.get(), "Utilitários")->click();
    // QPointer turns null when the window is deleted, which is how the test sees the utilities
    // menu unloaded after its close box.
    QPointer<frmMenuUtilitarios> utilities = menu->utilitiesMenu();
    ASSERT_TRUE(utilities);

    button(utilities, "Command1")->click();
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")});
    button(menu.get(), "Utilitários")->click();
    // Going back and in again, before any close, reuses the same instance.
    EXPECT_EQ(menu->utilitiesMenu(), utilities.data());

    // The office line is read again when the menu loads anew.
    OfficeName = QStringLiteral("Outro Escritório");
    // Unlike the search menu, this close is accepted; the deletion it queues only happens at
    // flushDeletes.
    EXPECT_TRUE(utilities->close());
    flushDeletes();
    EXPECT_TRUE(utilities.isNull());
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")});
    EXPECT_EQ(ends, 0);
    button(menu.get(), "Utilitários")->click();
    ASSERT_NE(menu->utilitiesMenu(), nullptr);
    // A new instance is built and reads OfficeName again, so the label shows the name changed just
    // before.
    EXPECT_EQ(labelText(menu->utilitiesMenu(), "Escritório"), QStringLiteral("Outro Escritório"));
}

TEST_F(Menus, EveryMenuShowsTheOfficeNameEvenWhenEmpty)
{
    becomeAdmin();
    button(menu.get(), "Pesquisas")->click();
    button(menu->searchMenu(), "VoltarMenuPrincipal")->click();
    button(menu.get(), "Utilitários")->click();
    // All three windows show the fixture's office name, spaces and ampersand included.
    for (QWidget* w : QList<QWidget*>{menu.get(), menu->searchMenu(), menu->utilitiesMenu()})
        EXPECT_EQ(labelText(w, "Escritório"), QStringLiteral("Marcas & Patentes Ltda")) << w->objectName().toStdString();

    OfficeName.clear();
    // The windows are declared parent first, so C++ destroys utilities and search before empty and
    // they leave their parent before it deletes its children.
    MenuGeral empty;
    EXPECT_EQ(labelText(&empty, "Escritório"), QString());
    frmMenuPesquisas search(&empty);
    EXPECT_EQ(labelText(&search, "Escritório"), QString());
    frmMenuUtilitarios utilities(&empty);
    // A window built while the office name is empty shows an empty label, with no placeholder
    // text.
    EXPECT_EQ(labelText(&utilities, "Escritório"), QString());
}

TEST_F(Menus, CaptionsHeadingsAndTitles)
{
    becomeAdmin();
    button(menu.get(), "Pesquisas")->click();
    button(menu->searchMenu(), "VoltarMenuPrincipal")->click();
    button(menu.get(), "Utilitários")->click();

    const struct {
        QWidget* window;
        QString heading;
        QList<std::pair<const char*, QString>> buttons;
    } menus[] = {
        {menu.get(),
         QStringLiteral("Menu Principal"),
         {{"AtualizarCadastros", QStringLiteral("Atualizar Banco de Dados com RPI Lida")},
          {"LeituraRPI", QStringLiteral("Leitura de RPI")},
          {"Pesquisas", QStringLiteral("Pesquisas")},
          {"TrocaSenha", QStringLiteral("Troca Senha")},
          {"Utilitários", QStringLiteral("Utilitários")},
          {"AcessoAdministrador", QStringLiteral("Acesso do Administrador")},
          {"Command3", QStringLiteral("Info sôbre o Quorvanta")},
          {"Command2", QStringLiteral("Encerrar Programa")}}},
        {menu->searchMenu(),
         QStringLiteral("Menu de Pesquisas"),
         {{"PesquisaMarca", QStringLiteral("Pesquisa por Marca")},
          {"PesqTitular", QStringLiteral("Pesquisa por Nome do Titular")},
          {"PesqCNPJ", QStringLiteral("Pesquisa por CNPJ/INPI do Titular")},
          {"PesqProc", QStringLiteral("Pesquisa por Número do Processo")},
          {"PesqProcurador", QStringLiteral("Pesquisa por Nome do Procurador")},
          {"PesqRevista", QStringLiteral("Pesquisa por Revista")},
          {"PesqProprio", QStringLiteral("Pesquisa por Procurador  \" O Próprio\"")},
          {"PesqVigencia", QStringLiteral("Pesquisa pela Data de Vigência do Processo")},
          {"VoltarMenuPrincipal", QStringLiteral("Voltar ao Menu Principal")}}},
        {menu->utilitiesMenu(),
         QStringLiteral("Menu de Utilitários"),
         {{"Usuarios", QStringLiteral("Usuários")}, {"Command1", QStringLiteral("Voltar ao Menu Principal")}}},
    };
    for (const auto& m : menus) {
        EXPECT_EQ(m.window->windowTitle(), QStringLiteral("Quorvanta - Sistema de Pesquisa de Marcas"));
        auto* heading = m.window->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), m.heading);
        EXPECT_EQ(heading->font().family(), QStringLiteral("Arial"));
        // The number of push buttons must equal the table's count, so a button the table lacks
        // also fails.
        EXPECT_EQ(m.window->findChildren<QPushButton*>().size(), m.buttons.size());
        for (const auto& [name, caption] : m.buttons)
            if (auto* b = button(m.window, name)) {
                EXPECT_EQ(b->text(), caption) << name;
            }
    }
    // The utilities window's object name carries an accent, and visibleWindows compares against
    // that exact text.
    EXPECT_EQ(menu->utilitiesMenu()->objectName(), QStringLiteral("frmMenuUtilitários"));
}

TEST_F(Menus, AboutBoxIsModalAndSaysWhatItIs)
{
    QString shownTitle;
    // The hook runs where the modal loop would; it checks the labels, shows the box, clicks OK
    // (which must hide it) and returns 0 as the dialog's result.
    testUi.onModal = [&](QWidget* w) {
        shownTitle = w->windowTitle();
        EXPECT_EQ(labelText(w, "lblTitle"), QStringLiteral("Quorvanta - Sistema de Pesquisa de Marcas"));
        EXPECT_EQ(labelText(w, "lblVersion"), QStringLiteral("Versão 2.0.1 - 30/09/2013"));
        EXPECT_EQ(labelText(w, "Label1"), QStringLiteral("Informações sôbre o Quorvanta"));
        EXPECT_FALSE(labelText(w, "Label2").isEmpty());
        EXPECT_FALSE(labelText(w, "lblDescription").isEmpty());
        EXPECT_EQ(button(w, "cmdOK")->text(), QStringLiteral("OK"));
        w->show();
        button(w, "cmdOK")->click();
        EXPECT_FALSE(w->isVisible());
        return 0;
    };
    button(menu.get(), "Command3")->click();
    EXPECT_EQ(testUi.modalWindows, QStringList{QStringLiteral("frmAbout")});
    EXPECT_EQ(shownTitle, QStringLiteral("Quorvanta - Sistema de Pesquisa de Marcas"));
    // Shown again, it is the same box.
    frmAbout* about = menu->aboutBox();
    button(menu.get(), "Command3")->click();
    // A second click reuses the same about box rather than building a new one.
    EXPECT_EQ(menu->aboutBox(), about);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("MenuGeral")});
}

TEST_F(Menus, EndingTheProgram)
{
    TestDb tdb;
    // "Encerrar Programa" ends at once; the main window is not asked to close.
    button(menu.get(), "Command2")->click();
    // "Encerrar Programa" calls endProgram once and leaves the database connection open.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(tdb.db().isOpen());

    // Closing the main window closes the connection and ends the program.
    EXPECT_TRUE(menu->close());
    EXPECT_FALSE(tdb.db().isOpen());
    EXPECT_EQ(ends, 2);
}

// Adds a test database so the typed password is checked against the Controle table.
class AdminButton : public Menus {
protected:
    // The answer is queued before the click because the click asks for it; std::nullopt stands for
    // a cancelled prompt.
    void typeAndPress(std::optional<QString> typed)
    {
        testUi.inputAnswers.push_back(typed);
        button(menu.get(), "AcessoAdministrador")->click();
    }
    // The right is shown by the AdminStatus label being visible; a missing label counts as not
    // shown.
    bool indicated() const
    {
        auto* l = menu->findChild<QLabel*>(QStringLiteral("AdminStatus"));
        return l && l->isVisible();
    }
    TestDb tdb;
};

TEST_F(AdminButton, TheRightPasswordGrantsTheRight)
{
    EXPECT_FALSE(indicated());
    typeAndPress(QStringLiteral("quorvanta"));
    EXPECT_EQ(AdminFlag, 1);
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().style, vb::Information);
    EXPECT_TRUE(indicated());
    // Once the right is granted, the access button is disabled, so the prompt cannot be asked for
    // again.
    EXPECT_FALSE(button(menu.get(), "AcessoAdministrador")->isEnabled());
    // The gated entries now open.
    button(menu.get(), "LeituraRPI")->click();
    EXPECT_EQ(chosen, QList<int>{int(MenuEntry::LeituraRPI)});
}

TEST_F(AdminButton, AWrongPasswordOrCancelKeepsTheRightOff)
{
    typeAndPress(QStringLiteral("quorvanta1"));
    EXPECT_EQ(AdminFlag, 0);
    ASSERT_EQ(testUi.messages.size(), 1);
    // The refusal text keeps its leading and trailing spaces, and the comparison needs them.
    EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("    Senha Inválida ! "));
    EXPECT_EQ(testUi.lastMessage().style, vb::Critical);
    EXPECT_FALSE(indicated());

    testUi.clear();
    typeAndPress(std::nullopt);
    EXPECT_EQ(AdminFlag, 0);
    EXPECT_TRUE(testUi.messages.isEmpty());
    // A cancelled prompt gives no message at all, yet the prompt was still asked exactly once.
    EXPECT_EQ(testUi.inputPrompts.size(), 1);
}

TEST_F(AdminButton, ANullStoredPasswordOpensNothing)
{
    // With the stored password NULL, even the password accepted in the test above is refused.
    tdb.db().execute(QStringLiteral("UPDATE Controle SET controle6=NULL WHERE codigo=1"));
    typeAndPress(QStringLiteral("quorvanta"));
    EXPECT_EQ(AdminFlag, 0);
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("    Senha Inválida ! "));
}

TEST_F(AdminButton, AMissingRowOrAFailedQueryIsSaidPlainly)
{
    tdb.db().execute(QStringLiteral("DELETE FROM Controle"));
    typeAndPress(QStringLiteral("quorvanta"));
    EXPECT_EQ(AdminFlag, 0);
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().style, vb::Critical);
    // A missing Controle row is reported as Critical and the message names the table.
    EXPECT_TRUE(testUi.lastMessage().text.contains(QStringLiteral("Controle")));

    testUi.clear();
    tdb.db().close();
    typeAndPress(QStringLiteral("quorvanta"));
    EXPECT_EQ(AdminFlag, 0);
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().style, vb::Critical);
    // A failed query after the connection is closed gives one Critical message and leaves the main
    // menu open.
    EXPECT_TRUE(menu->isVisible());
}

TEST(OnScreen, AWindowIsFittedIntoTheAreaThePanelsLeave)
{
    using onscreen::Place;
    // With margins of 1, 20, 1 and 5, a 1280x690 area leaves an inner rectangle from (1, 20) that
    // is 1278 wide and 690 - 25 = 665 tall; the first case clamps to exactly that.
    const QMargins frame(1, 20, 1, 5);
    const QSize none(0, 0);
    // 1280x720 less a panel of 30 at the bottom: a search screen of
    // 1280x760 is cut to what is left inside its frame, frame in view.
    EXPECT_EQ(Place(QRect(0, 0, 1280, 690), frame, QRect(-1, 5, 1280, 760), none), QRect(1, 20, 1278, 665));
    // 1366x768: as wide as it is, as tall as the screen allows, centred.
    EXPECT_EQ(Place(QRect(0, 0, 1366, 768), frame, QRect(43, 20, 1280, 760), none), QRect(43, 20, 1280, 743));
    // The process history of 1000x720 opened over a search screen.
    EXPECT_EQ(Place(QRect(0, 0, 1280, 690), frame, QRect(140, 0, 1000, 720), none), QRect(140, 20, 1000, 665));
    // A menu that fits stays as it is; one left partly off the screen
    // comes back into view, on a second screen with a panel on top too.
    EXPECT_EQ(Place(QRect(0, 0, 1280, 720), frame, QRect(400, 100, 458, 524), none), QRect(400, 100, 458, 524));
    // The area ends at x 1280 + 1366 = 2646 and y 30 + 738 = 768; less the frame, the inner edge
    // is 2645 and 763, so the 458x524 menu is moved left and up to end there.
    EXPECT_EQ(Place(QRect(1280, 30, 1366, 738), frame, QRect(2500, 600, 458, 524), none),
              QRect(2645 - 458, 763 - 524, 458, 524));
    // Content that cannot shrink so far keeps its size, title bar in view.
    EXPECT_EQ(Place(QRect(0, 0, 800, 600), frame, QRect(300, 300, 1000, 700), QSize(900, 650)),
              QRect(1, 20, 900, 650));
}

TEST_F(Menus, TheSearchMenuOpensWhollyInViewWhereTheMainMenuWas)
{
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    // Moved to a known place so that where the search menu opens can be compared with where the
    // main menu was.
    menu->move(120, 60);
    const QPoint at = menu->frameGeometry().center();
    button(menu.get(), "Pesquisas")->click();
    QWidget* search = menu->searchMenu();
    ASSERT_NE(search, nullptr);
    // The two frame centres may differ by one pixel to allow for rounding when centring.
    EXPECT_LE((search->frameGeometry().center() - at).manhattanLength(), 1);
    ExpectWhollyOnScreen(search, {button(search, "PesquisaMarca"), button(search, "VoltarMenuPrincipal")});
    // Back, the main menu is where it was left.
    button(search, "VoltarMenuPrincipal")->click();
    // Going back restores the main menu at the same place, within the same one-pixel allowance.
    EXPECT_LE((menu->frameGeometry().center() - at).manhattanLength(), 1);
}
