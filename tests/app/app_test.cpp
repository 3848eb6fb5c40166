// The program's windows: one instance per screen, failures while a screen
// loads shown as messages, and the main menu wired to the screens.

#include "app/App.h"
#include "app/Translations.h"
#include "shell/DBSpecifics.h"
#include "shell/DateBox.h"
#include "shell/Globals.h"
#include "shell/Db.h"
#include "shell/MenuGeral.h"
#include "shell/OneLineBox.h"
#include "support/TestDb.h"
#include "support/TestUi.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A plain widget with a fixed object name, so the tests can tell which screen type the App built
// and find it by that name in what TestUi records.
class ScreenA : public QWidget {
public:
    ScreenA() { setObjectName(QStringLiteral("ScreenA")); }
};

// A dialog type with its own object name, used to check that each modal open is recorded in
// TestUi's modalWindows under that name.
class ModalScreen : public QDialog {
public:
    ModalScreen() { setObjectName(QStringLiteral("ModalScreen")); }
};

// Counts FailingScreen constructions; it lives at namespace level and outlives a single test, so
// the test that reads it resets it to zero first.
int failingLoads = 0;
class FailingScreen : public QWidget {
public:
    // The count is raised before the throw, so every attempt to build the screen is counted even
    // though none completes; the DbError text is later looked for in the reported message.
    FailingScreen()
    {
        ++failingLoads;
        throw DbError(QStringLiteral("tabela Processos inexistente"));
    }
};

}  // namespace

// screen<T>() must return one instance per type, checked by address, and must build a new one once
// that instance has been deleted.
TEST(App, EachScreenExistsOnce)
{
    App app;
    ScreenA& a = app.screen<ScreenA>();
    EXPECT_EQ(&app.screen<ScreenA>(), &a);
    // A screen that deleted itself is made anew on the next use.
    delete &a;
    // After the delete the App must not hand back the old object; the new one is checked by object
    // name and then by address on a further call.
    ScreenA& again = app.screen<ScreenA>();
    EXPECT_EQ(again.objectName(), QStringLiteral("ScreenA"));
    EXPECT_EQ(&app.screen<ScreenA>(), &again);
}

TEST(App, ScreensOpenModalThroughTheSeamAndModelessBesideTheMenu)
{
    TestUi testUi;
    App app;
    // Two openModal calls on the same type must give two entries in modalWindows, so a modal
    // screen is opened once per call rather than once in total.
    app.openModal<ModalScreen>();
    app.openModal<ModalScreen>();
    EXPECT_EQ(testUi.modalWindows, (QStringList{QStringLiteral("ModalScreen"), QStringLiteral("ModalScreen")}));
    // A modeless screen stays up, and it is the same instance that screen<ScreenA>() returns.
    app.openModeless<ScreenA>();
    EXPECT_TRUE(app.screen<ScreenA>().isVisible());
    // No message means neither way of opening reported a load failure.
    EXPECT_TRUE(testUi.messages.isEmpty());
}

TEST(App, AScreenThatFailsToLoadIsReportedAndTheProgramGoesOn)
{
    TestUi testUi;
    App app;
    failingLoads = 0;
    // The constructor's throw must be caught inside the App: exactly one Critical message carrying
    // the DbError text, and the test keeps running.
    app.openModeless<FailingScreen>();
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().style, vb::Critical);
    EXPECT_TRUE(testUi.lastMessage().text.contains(QStringLiteral("tabela Processos inexistente")));
    // Nothing half-built is kept: the next try loads again.
    app.openModal<FailingScreen>();
    // A count of 2 shows openModal built the screen again instead of keeping a half-made one;
    // since no screen came into being, no modal window is recorded.
    EXPECT_EQ(failingLoads, 2);
    EXPECT_EQ(testUi.messages.size(), 2);
    EXPECT_TRUE(testUi.modalWindows.isEmpty());
}

TEST(App, StartShowsTheMainMenuAndEveryEntryIsWired)
{
    TestUi testUi;
    // AdminFlag is global state read by other code, so it is set before the App exists and put
    // back to 0 at the end.
    DBSpecifics::AdminFlag = 1;
    App app;
    app.start();
    EXPECT_TRUE(app.menuGeral().isVisible());
    // start() must turn off quitOnLastWindowClosed, so closing the last window does not end the
    // application.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    // Each button is found by object name and clicked; the pointer is used without a check, so
    // every name must exist among the menu's buttons.
    for (const char* name : {"AtualizarCadastros", "LeituraRPI", "TrocaSenha"})
        app.menuGeral().findChild<QPushButton*>(QString::fromLatin1(name))->click();
    // Pesquisas_Click is called directly, and afterwards the menu is expected to be hidden.
    app.menuGeral().Pesquisas_Click();
    EXPECT_FALSE(app.menuGeral().isVisible());
    EXPECT_TRUE(testUi.messages.isEmpty());
    DBSpecifics::AdminFlag = 0;
}

TEST(App, QtStandardButtonsReadInPortugueseAndTheProgramGoesOnWithout)
{
    // A fresh message box is built on each call, so its button texts reflect whichever translators
    // are installed at that moment.
    const auto buttonTexts = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                           box.button(QMessageBox::Cancel)->text()};
    };
    QTemporaryDir empty;
    // An empty directory holds no translation files, so nothing loads and the buttons keep Qt's
    // English texts.
    EXPECT_EQ(LoadQtTranslations(empty.path()), 0);
    EXPECT_EQ(buttonTexts(), (QStringList{"&Yes", "&No", "Cancel"}));

    // With the default location at least one file must load, after which the same three buttons
    // read Sim, Não and Cancelar.
    EXPECT_GE(LoadQtTranslations(), 1);
    EXPECT_EQ(buttonTexts(), (QStringList{"&Sim", "&Não", "Cancelar"}));
    // Every translator that is a child of the application is removed and deleted, so later tests
    // start again from Qt's English texts.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

TEST(App, TheProgramAsStartedIsPortugueseBeforeItsFirstMessage)
{
    const QLocale before;
    // The default locale is forced to US English, so the test shows that the program sets
    // Brazilian Portuguese itself.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // a machine set to English
    QString yes;
    TestUi testUi;
    // The Yes text is read while the first message is being shown, which proves the translations
    // are installed before that message, not only after it.
    testUi.onMessage = [&](const RecordedMessage&) {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes);
        yes = box.button(QMessageBox::Yes)->text();
    };
    QTemporaryDir empty;  // no settings file: the program ends at its first message
    Globals::setProgramDir(empty.path());
    // With an empty program directory the settings file is missing, so RunProgram shows one
    // message and returns 1; the directory is reset right after so later tests do not see it.
    EXPECT_EQ(RunProgram(), 1);
    Globals::setProgramDir(QString());
    ASSERT_EQ(testUi.messages.size(), 1);
    EXPECT_EQ(testUi.lastMessage().text, QStringLiteral("Arquivo 'Quorvanta.Ini' está faltando !"));
    EXPECT_EQ(yes, QStringLiteral("&Sim"));
    // RunProgram must leave the default locale set to pt_BR.
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(before);
}

TEST(App, DateBoxesArePortugueseWhateverTheMachinesLanguage)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // a machine set to English
    // UseBrazilianLocale is called after English has been forced, so the calendar's month and day
    // names can only come from it.
    UseBrazilianLocale();
    DateBox box;
    box.setDate(QDate(2026, 12, 9));
    QCalendarWidget* calendar = box.calendarWidget();
    box.showCalendar();
    // The month button is looked up by the object name Qt gives it inside QCalendarWidget.
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text().toLower(), QStringLiteral("dezembro"));
    // In QLocale, day 1 is Monday, whose short Portuguese name begins with "seg".
    EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat).left(3).toLower(), QStringLiteral("seg"));

    // Typed day first.
    QTest::keyClick(calendar, Qt::Key_Escape);
    // Escape closes the calendar popup; the box must then be shown, active and focused, or the
    // typed keys would reach no widget.
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setFocus(Qt::TabFocusReason);
    // The text must be read day first: 1 April 2021, not 4 January as in US order.
    QTest::keyClicks(&box, QStringLiteral("01/04/2021"));
    EXPECT_EQ(box.date(), QDate(2021, 4, 1)) << box.text().toStdString();
    QLocale::setDefault(before);
}

TEST(App, EveryBoxOfEveryScreenTakesAPasteCleanedOrRefusesIt)
{
    using namespace typing;
    // As copied from a web page: blanks and invisible marks at the ends (the
    // spaces U+00A0, U+202F, U+2007, the zero-width U+200B and U+FEFF, a
    // direction mark, a word joiner), a tab between the words. A password
    // box keeps them, but for the line breaks and tabs.
    const QString copied = QStringLiteral("\r\n\u00a0\u202f\ufeff ab\tcd \u200b\u2007\u200e\u2060\t\r\n");
    const QString copiedPassword = QStringLiteral("\r\n\u200f ab\tcd\u00a0\t\r\n");
    // The input box (the administrator's password).
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (QTest::qWaitForWindowActive(box) && focused()) {
            paste(QStringLiteral("quorvanta\r\n"));
            press(Qt::Key_Return);
        }
        // Closing a box that is still open keeps inputBox from blocking the test forever when
        // focus or the paste fails.
        if (box->isVisible()) box->close();  // never left waiting
    });
    // The pasted text loses its trailing line break, so inputBox returns exactly the password.
    EXPECT_EQ(ui().inputBox(QStringLiteral("Senha :"), QString(), QString(), true), QStringLiteral("quorvanta"));

    // Every box of every screen the menus open, pasted into with the keys,
    // the context menu, a middle click, a drop and an input method: a
    // password box keeps its blanks, a date box takes a date in place of
    // the one it holds, a text too long is refused, a read-only box keeps
    // its text.
    TestDb db;
    TestUi testUi;
    TestClock clock;
    DBSpecifics::AdminFlag = 1;
    QStringList walked;
    // QPointer entries turn null if a screen is deleted, so the done list never holds dangling
    // pointers when it is searched.
    QList<QPointer<QWidget>> done;
    // Channels 0 to 4 are, in order: the paste keys, the context-menu paste, a middle click, a
    // drop, and an input-method event that commits the text.
    const auto pasteBy = [](int channel, QLineEdit* box, const QString& text) {
        switch (channel) {
        case 0: return paste(text);
        case 1: return paste(text, true);
        case 2: return middleClick(box, text);
        case 3: drop(box, text); return;
        default: {
            QInputMethodEvent composed;
            composed.setCommitString(text);
            QApplication::sendEvent(box, &composed);
        }
        }
    };
    const auto walk = [&](QWidget* screen) {
        done << screen;
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        // On a screen with the GridUsuarios table, the first cell is clicked and F2 is pressed to
        // open the cell's editor, so the line edit inside it is walked too.
        if (auto* grid = screen->findChild<QTableView*>(QStringLiteral("GridUsuarios"))) {  // a cell typed
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
            press(Qt::Key_F2);
        }
        for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
            // Hidden or disabled boxes are skipped, since no user can paste into them.
            if (!box->isVisible() || !box->isEnabled()) continue;
            const std::string name = (screen->objectName() + '.' + box->objectName()).toStdString();
            const bool date = qobject_cast<DateBox*>(box);
            const bool password = box->echoMode() == QLineEdit::Password;
            const QString held = box->text();
            box->setFocus(Qt::OtherFocusReason);
            // An input method writes only into a box that takes typing.
            const int channels = box->testAttribute(Qt::WA_InputMethodEnabled) ? 5 : 4;
            for (int channel = 0; channel < channels; ++channel) {
                testUi.clear();
                // Writable boxes that are not date boxes are emptied before each channel, so the
                // result reflects the paste alone; a date box always holds a date, and a read-only
                // box cannot be emptied.
                if (!date && !box->isReadOnly()) box->clear();
                // Each channel pastes a different day, for example channel 2 gives "03". This
                // shows that a date box replaced the date left by the previous channel.
                const QString day = QString::number(channel + 1).rightJustified(2, '0');
                pasteBy(channel, box, date ? "\t\u200f " + day + "-04-2021\u00a0\u2060\r\n" : password ? copiedPassword : copied);
                QString expected = date ? day + "/04/2021" : password ? "\u200f ab cd\u00a0" : "ab cd";
                // The paste is refused when the cleaned text is longer than maxLength. For
                // example, "ab cd" has 5 characters, so a box with maxLength 4 must end up empty
                // and show the message with 4.
                const bool refused = !box->isReadOnly() && expected.size() > box->maxLength();
                if (box->isReadOnly()) expected = held;
                EXPECT_EQ(box->text(), refused ? QString() : expected) << name << " " << channel;
                EXPECT_EQ(testUi.messages.isEmpty() ? QString() : testUi.lastMessage().text,
                          refused ? QStringLiteral("O texto não cabe neste campo, que aceita no máximo %1 caracteres !")
                                        .arg(box->maxLength())
                                  : QString()) << name << " " << channel;
            }
            walked << QString::fromStdString(name);
        }
    };
    // Modal screens arrive through the TestUi seam: each is walked at the moment it would be
    // shown, then hidden, and 0 is returned as its result.
    testUi.onModal = [&](QWidget* w) {
        walk(w);
        w->hide();
        return 0;
    };
    {
        App app;
        // Menu entries from 0 through Usuarios are opened in turn, so Usuarios must be the last
        // value to walk.
        for (int e = 0; e <= int(MenuEntry::Usuarios); ++e) {
            app.open(MenuEntry(e));
            QList<QPointer<QWidget>> shown;
            // The top-level windows are copied into QPointers first, because walking a screen can
            // create or delete windows during the loop.
            for (QWidget* w : QApplication::topLevelWidgets()) shown << w;
            for (const QPointer<QWidget>& w : shown)
                if (w && w->isVisible() && !done.contains(w) && !qobject_cast<QMenu*>(w.data())) walk(w);
        }
    }
    // These names prove the walk reached specific boxes; "frmUsuarios." ends at the dot because
    // the grid's cell editor has an empty object name.
    for (const char* box : {"frmAtualizaBD.NumProcs", "frmDialogoLeitura.RegistrosLidos", "frmDialogoLeitura.NumRevista",
                            "frmTrocaSenha.NovaSenha1", "frmUsuarios.", "frmPesqProc.NumProc", "frmPesquisaMarca.NCL",
                            "frmPesquisaMarca.RPI", "frmPesquisaVigencia.DataInic"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(box))) << box;
    DBSpecifics::AdminFlag = 0;
}
