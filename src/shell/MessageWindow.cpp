#include "MessageWindow.h"

#include "OnScreen.h"
#include "Ui.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vb::Critical: return QMessageBox::Critical;
    case vb::Question: return QMessageBox::Question;
    case vb::Exclamation: return QMessageBox::Warning;
    case vb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(int style)
{
    switch (style & 0x0F) {
    case vb::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case vb::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case vb::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case vb::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case vb::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

// Width of the platform's box once it wraps its text (at most half the
// screen's).
constexpr int kBoxWidth = 500;

// Room the platform's box takes beside its text: the icon and the margins.
constexpr int kBeside = 120;

// The width of the text's widest word.
int widestWord(const QString& text, const QFont& font)
{
    QTextDocument d;
    d.setDefaultFont(font);
    d.setDocumentMargin(0);
    d.setPlainText(text);
    d.setTextWidth(0);  // a line for each word
    return int(std::ceil(d.idealWidth()));
}

// A message box whose text scrolls, for a text too tall for the
// platform's box or with a word too wide for it.
class ScrollingMessage : public QDialog {
public:
    ScrollingMessage(const QString& text, int msgStyle, QWidget* owner) : QDialog(owner)
    {
        auto* grid = new QGridLayout(this);
        const QMessageBox::Icon icon = iconOf(msgStyle);
        if (icon != QMessageBox::NoIcon) {
            auto* picture = new QLabel(this);
            picture->setPixmap(QMessageBox::standardIcon(icon));
            grid->addWidget(picture, 0, 0, Qt::AlignTop);
        }
        // The text wraps at word boundaries, and anywhere within a word
        // wider than the box (a long address, a run of codes).
        auto* view = new QTextEdit(this);
        view->setObjectName(QStringLiteral("Texto"));
        view->setPlainText(text);
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setLineWrapMode(QTextEdit::WidgetWidth);
        view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        view->setFrameShape(QFrame::NoFrame);
        view->viewport()->setAutoFillBackground(false);
        view->document()->setDocumentMargin(0);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grid->addWidget(view, 0, 1);
        grid->setRowStretch(0, 1);
        grid->setColumnStretch(1, 1);

        buttons_ = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(buttonsOf(msgStyle))), this);
        grid->addWidget(buttons_, 1, 0, 1, 2);
        for (QDialogButtonBox::StandardButton b :
             {QDialogButtonBox::Ok, QDialogButtonBox::Yes, QDialogButtonBox::Retry, QDialogButtonBox::Abort})
            if (QPushButton* p = buttons_->button(b)) {
                p->setDefault(true);
                p->setFocus();
                break;
            }
        connect(buttons_, &QDialogButtonBox::clicked, this,
                [this](QAbstractButton* b) { done(int(buttons_->standardButton(b))); });

        // As tall as the text asks, within the screen.
        const int textWidth = kBoxWidth + 40;
        const QMargins m = grid->contentsMargins();
        const std::unique_ptr<QTextDocument> measure(view->document()->clone());
        measure->setTextWidth(textWidth);
        const int height = int(std::ceil(measure->size().height())) + buttons_->sizeHint().height() + m.top() +
                           m.bottom() + grid->verticalSpacing() + 8;
        const int width = textWidth + view->verticalScrollBar()->sizeHint().width() + 100;
        resize(QSize(width, height).boundedTo(onscreen::Room(this)));
        onscreen::KeepOnScreen(this);
    }

    // Esc: the box's Cancel, its only button, or its No, as the platform's box.
    void reject() override
    {
        const QList<QAbstractButton*> all = buttons_->buttons();
        QAbstractButton* escape = buttons_->button(QDialogButtonBox::Cancel);
        if (!escape && all.size() == 1) escape = all.front();
        if (!escape) escape = buttons_->button(QDialogButtonBox::No);
        if (escape) done(int(buttons_->standardButton(escape)));
    }

private:
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace

std::unique_ptr<QDialog> MessageWindow(const QString& text, int style, const QString& title, QWidget* owner)
{
    auto box = std::make_unique<QMessageBox>(owner);
    box->setText(text);
    box->setWindowTitle(title.isEmpty() ? kAppTitle : title);
    box->setIcon(iconOf(style));
    box->setStandardButtons(buttonsOf(style));

    // The platform's box grows with its text and cannot scroll. Its size as
    // it will take it: the text wrapped, the box half the screen wide (at
    // most kBoxWidth) or as wide as a long word asks, up to a limit, and as
    // tall as its content then is.
    const QSize room = onscreen::Room(box.get());
    box->ensurePolished();
    if (auto* wrapped = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) wrapped->setWordWrap(true);
    QLayout* layout = box->layout();
    layout->activate();
    const int widest = room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000);
    const int least = std::min(kBoxWidth, room.width() / 2);
    const int width = std::min(widest, std::max(least, layout->totalMinimumSize().width()));
    // A word wider than the widest box leaves for the icon would be cut at
    // the box's edge.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (widestWord(text, label ? label->font() : box->font()) <= widest - kBeside &&
        onscreen::HeightFor(layout, width) <= room.height())
        return box;

    auto scrolling = std::make_unique<ScrollingMessage>(text, style, owner);
    scrolling->setWindowTitle(box->windowTitle());
    return scrolling;
}
