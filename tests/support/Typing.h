#pragma once
// Typing as a person does: every character is a key press into the widget
// that has the focus at that moment, so after a Tab the next characters land
// where the focus went. Characters outside ASCII (accents, "ç", a
// non-breaking space) arrive as the text of their key, as a keyboard layout
// delivers them. Pastes come with the keys, the context menu, a middle
// click or a drop.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/OneLineBox.h"

namespace typing {

inline QWidget* focused() { return QApplication::focusWidget(); }

inline void type(const QString& text)
{
    for (QChar c : text) {
        QWidget* w = focused();
        if (!w) {
            ADD_FAILURE() << "no widget has the focus";
            return;
        }
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// One key (Tab, Backtab, Return, Space, Delete, Ctrl+A …) into the focused widget.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* w = focused();
    if (!w) {
        ADD_FAILURE() << "no widget has the focus";
        return;
    }
    QTest::keyClick(w, key, modifiers);
}

inline void tab(int times = 1)
{
    for (int i = 0; i < times; ++i) press(Qt::Key_Tab);
}

// Ctrl+A, then the text: the box's old text replaced by what is typed.
inline void retype(const QString& text)
{
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

// Text copied elsewhere pasted over the focused box's text: Ctrl+A, Ctrl+V;
// or Ctrl+A, the box's context menu and a click on its Paste.
inline void paste(const QString& text, bool fromMenu = false)
{
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_A, Qt::ControlModifier);
    if (!fromMenu) return press(Qt::Key_V, Qt::ControlModifier);
    QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(4, 4), focused()->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(focused(), &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste")))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

// Ctrl+V where the cursor is, over what is selected.
inline void pasteHere(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_V, Qt::ControlModifier);
}

// Text selected in another window (the X selection) pasted with a middle
// click in the middle of the box. Where the platform has no X selection
// (the offscreen one), the box is given the text in its place, through the
// reader a middle click takes the selection from.
inline void middleClick(QWidget* box, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
    else
        SetSelectionReader([text] { return std::optional<QString>(text); });
    QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center());
    SetSelectionReader({});
}

// Text dragged from another program and dropped in the middle of the box;
// `moved` as a word processor drags it, to be taken away from there.
// Returns what that program is told: a move (it takes its text away), or
// a copy or nothing (it keeps it). Some programs go by the answer to the
// drag over the box, others by the drop's.
inline Qt::DropAction drop(QWidget* box, const QString& text, bool moved = false)
{
    const QPoint p = box->rect().center();
    QMimeData data;
    data.setText(text);
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    const Qt::KeyboardModifiers how = moved ? Qt::ShiftModifier : Qt::NoModifier;  // Shift proposes a move
    QDragEnterEvent enter(p, both, &data, Qt::LeftButton, how);
    QDragMoveEvent move(p, both, &data, Qt::LeftButton, how);
    QDropEvent dropped(p, both, &data, Qt::LeftButton, how);
    for (QEvent* e : std::initializer_list<QEvent*>{&enter, &move, &dropped}) QApplication::sendEvent(box, e);
    for (const QDropEvent* e : std::initializer_list<const QDropEvent*>{&move, &dropped})
        if (e->isAccepted() && e->dropAction() == Qt::MoveAction) return Qt::MoveAction;
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
}

}  // namespace typing
