#include "OnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace onscreen {

QRect Place(const QRect& available, const QMargins& frame, const QRect& wished, const QSize& least)
{
    const QSize room = available.marginsRemoved(frame).size();
    const QSize size = wished.size().boundedTo(room).expandedTo(least);
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(wished.marginsAdded(frame).center());
    // Into the area; where the window is larger, its top left stays in view.
    if (outer.right() > available.right()) outer.moveRight(available.right());
    if (outer.bottom() > available.bottom()) outer.moveBottom(available.bottom());
    if (outer.left() < available.left()) outer.moveLeft(available.left());
    if (outer.top() < available.top()) outer.moveTop(available.top());
    return outer.marginsRemoved(frame);
}

namespace {

QMargins marginsOf(const QWidget* w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// The frame the window will have: the largest seen on the program's
// windows (its own included, once it has been on screen), else a guess.
QMargins frameOf(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint) return QMargins();
    QMargins m = marginsOf(window);
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint)) continue;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog) continue;
        const QMargins o = marginsOf(w);
        m = QMargins(std::max(m.left(), o.left()), std::max(m.top(), o.top()), std::max(m.right(), o.right()),
                     std::max(m.bottom(), o.bottom()));
    }
    return m.isNull() ? kGuessedFrame : m;
}

// The window it is opened from, if any.
const QWidget* openerOf(const QWidget* window)
{
    const QWidget* opener = QApplication::activeWindow();
    return opener && opener != window && opener->isVisible() ? opener : nullptr;
}

// The screen the window goes to: the one it was left on, else that of the
// window it is opened from.
const QScreen* screenOf(const QWidget* window)
{
    const QScreen* screen = nullptr;
    if (window->testAttribute(Qt::WA_Moved))
        screen = QGuiApplication::screenAt(window->frameGeometry().center());
    else if (const QWidget* opener = openerOf(window))
        screen = opener->screen();
    return screen ? screen : window->screen();
}

void fit(QWidget* window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QScreen* screen = screenOf(window);
    if (!screen) return;
    const QMargins frame = frameOf(window);
    QRect wished = window->geometry();
    if (!window->testAttribute(Qt::WA_Moved)) {
        // The first time: centred over the window it is opened from.
        QRect outer = wished.marginsAdded(frame);
        const QWidget* opener = openerOf(window);
        outer.moveCenter(opener ? opener->frameGeometry().center() : screen->availableGeometry().center());
        wished = outer.marginsRemoved(frame);
    }
    // The client area: a window not yet on screen has no frame Qt knows of.
    window->setGeometry(Place(screen->availableGeometry(), frame, wished, window->minimumSize()));
}

class FitWhenShown : public QObject {
public:
    explicit FitWhenShown(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before the window reaches the screen; not when the window system
        // shows it again (restored from an icon).
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent())
            fit(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

QSize Room(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().marginsRemoved(frameOf(window)).size();
}

int HeightFor(const QLayout* layout, int width)
{
    const int h = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : -1;
    return h >= 0 ? h : layout->totalSizeHint().height();
}

void Resize(QWidget* window, const QSize& size)
{
    const QScreen* screen = screenOf(window);
    if (!screen) return window->resize(size);
    QRect wished(QPoint(), size);
    wished.moveCenter(window->geometry().center());
    window->setGeometry(Place(screen->availableGeometry(), frameOf(window), wished, window->minimumSize()));
}

void KeepOnScreen(QWidget* window)
{
    static const char* const kept = "keptOnScreen";
    if (!window || window->property(kept).toBool()) return;
    window->setProperty(kept, true);
    window->installEventFilter(new FitWhenShown(window));
}

}  // namespace onscreen
