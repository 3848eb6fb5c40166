/*
 * Supplies the program's default Qt versions of the Ui and Clock interfaces and the global
 * accessors for them. ui() and appClock() return whatever setUi and setAppClock installed, or a
 * function-local static default when nothing is installed. QtUi maps message boxes, input prompts,
 * file dialogs, the wait cursor, desktop opening and modal display onto Qt widgets, and its
 * pointer_ field keeps the hourglass override cursor's set and restore calls paired.
 * RunDesktopOpener starts an external opener and waits, for a bounded time measured on appClock(),
 * for its exit code.
 */
#include "Ui.h"

#include "MessageWindow.h"
#include "OneLineBox.h"
#include "WaitWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWidget>

namespace {

class QtUi final : public Ui {
public:
    int msgBox(const QString& text, int style, const QString& title) override
    {
        // Owned by the window in front, so it opens centred over it.
        QWidget* owner = QApplication::activeModalWidget();
        // With no modal window up, the active window becomes the owner; with neither, the box
        // opens without an owner.
        if (!owner) owner = QApplication::activeWindow();
        const std::unique_ptr<QDialog> box = MessageWindow(text, style, title, owner);
        // An arrow is pushed over any hourglass from setPointer so the box is clickable-looking,
        // and popped right after exec so the override-cursor stack stays balanced.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int r = box->exec();
        QApplication::restoreOverrideCursor();
        switch (r) {
        case QMessageBox::Ok: return vb::OK;
        case QMessageBox::Cancel: return vb::Cancel;
        case QMessageBox::Abort: return vb::Abort;
        case QMessageBox::Retry: return vb::Retry;
        case QMessageBox::Ignore: return vb::Ignore;
        case QMessageBox::Yes: return vb::Yes;
        case QMessageBox::No: return vb::No;
        // Any other result code is reported as Cancel.
        default: return vb::Cancel;
        }
    }

    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                    bool masked) override
    {
        QInputDialog box;
        box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
        box.setLabelText(prompt);
        box.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        box.setTextValue(defaultText);
        // The prompt's edit becomes a one-line box; in Password echo mode its paste filter keeps
        // pasted blanks, since password() checks the echo mode at paste time.
        if (auto* line = box.findChild<QLineEdit*>()) OneLineBox(line);
        // A cancelled or closed prompt gives no value, unlike an accepted empty text, which gives
        // an empty string.
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    }

    QString openFile(const FileDialogRequest& r) override
    {
        // "*.zip|*.zip" -> "*.zip (*.zip)"
        QStringList parts = r.filter.split(QLatin1Char('|'));
        QStringList filters;
        // Items go in pairs of description and pattern, a trailing unpaired item is ignored:
        // "Zip|*.zip|All|*.*" gives "Zip (*.zip);;All (*.*)".
        for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        return QFileDialog::getOpenFileName(nullptr, r.title, r.initialDir, filters.join(QStringLiteral(";;")));
    }

    void setPointer(int p) override
    {
        // Only entering vb::Hourglass pushes a wait cursor and only leaving it pops one, so
        // repeating a value never pushes twice.
        if (p == pointer_) return;
        if (pointer_ == vb::Hourglass) QApplication::restoreOverrideCursor();
        pointer_ = p;
        if (p == vb::Hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    int pointer() const override { return pointer_; }

    bool openWithDesktop(const QString& path) override
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // Qt's own call only tells whether the opener started; the opener's
        // exit tells whether an application took the file.
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) return false;
        return RunDesktopOpener(opener, {path}, kOpenerWaitMs);
#else
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
    }

    int showModal(QWidget* w) override
    {
        if (auto* d = qobject_cast<QDialog*>(w)) return d->exec();
        // If the window deletes itself on closing, the guard becomes null and the loop stops
        // instead of touching the deleted widget.
        QPointer<QWidget> guard(w);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        QEventLoop loop;
        while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
        return 0;
    }

    void beep() override { QApplication::beep(); }

    void waitWhile(const QString& text, const std::function<void()>& task) override
    {
        // The earlier pointer is restored whether the task returns or throws; the exception then
        // goes on to the caller.
        const int before = pointer_;
        setPointer(vb::Hourglass);
        try {
            RunShowingWaitWindow(text, task);
        } catch (...) {
            setPointer(before);
            throw;
        }
        setPointer(before);
    }

private:
    int pointer_ = vb::Default;
};

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override
    {
        // Started once, on the first call, so the values count from then and only differences
        // between them mean anything.
        static QElapsedTimer t = [] {
            QElapsedTimer e;
            e.start();
            return e;
        }();
        return t.elapsed();
    }
    void waitSeconds(int seconds) override
    {
        // Sleeps in 20 ms steps without processing events; zero or a negative count returns at
        // once.
        const qint64 end = monotonicMs() + qint64(seconds) * 1000;
        while (monotonicMs() < end) QThread::msleep(20);
    }
};

QtUi& defaultUi()
{
    static QtUi u;
    return u;
}
SystemClock& defaultClock()
{
    static SystemClock c;
    return c;
}
Ui* g_ui = nullptr;
Clock* g_clock = nullptr;

}  // namespace

bool RunDesktopOpener(const QString& program, const QStringList& arguments, int waitMs)
{
    // Allocated on the heap because it may have to outlive this call when the opener is still
    // running.
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments(arguments);
    // All three streams go to the null device, so the opener never waits for input or fills a pipe
    // nobody reads.
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted()) {
        delete p;
        return false;
    }
    const qint64 end = appClock().monotonicMs() + waitMs;
    while (p->state() != QProcess::NotRunning && appClock().monotonicMs() < end)
        if (!p->waitForFinished(50)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Still running after waitMs counts as opened; the process object deletes itself when it
    // finishes later.
    if (p->state() != QProcess::NotRunning) {
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return true;
    }
    // Opened only on a normal exit with code 0; a crash or any non-zero code counts as not opened.
    const bool opened = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    delete p;
    return opened;
}

Ui& ui() { return g_ui ? *g_ui : defaultUi(); }
void setUi(Ui* u) { g_ui = u; }
Clock& appClock() { return g_clock ? *g_clock : defaultClock(); }
void setAppClock(Clock* c) { g_clock = c; }
