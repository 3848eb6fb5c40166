#pragma once
// The window of a message box as the program shows it.

#include <QString>
#include <memory>

class QDialog;
class QWidget;

// The message box for `text` with the style (buttons + icon) and title of
// MsgBox, over `owner`: the platform's message box, or, when the text is
// taller than the screen leaves room for, a box of the same icon and
// buttons that shows the text in a scrolling area, its buttons always in
// view. Its exec() returns the QMessageBox::StandardButton chosen.
std::unique_ptr<QDialog> MessageWindow(const QString& text, int style, const QString& title, QWidget* owner);
