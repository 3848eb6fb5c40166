#include "OneLineBox.h"

#include "Ui.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>
#include <algorithm>

namespace {

bool isBreak(QChar c)
{
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\t':
    case '\v':
    case '\f':
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

bool isControl(QChar c) { return isBreak(c) || c.category() == QChar::Other_Control; }

// A blank, a control character, or an invisible format character (the
// direction marks, the word joiner, the soft hyphen, U+200B, U+FEFF and the
// other characters of Unicode's category Cf).
bool isEndBlank(char32_t c)
{
    return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format || QChar::category(c) == QChar::Other_Control;
}

// The character at the start (or end) of text[begin, end), a surrogate pair
// taken whole; its length in `size`.
char32_t firstOf(const QString& text, qsizetype begin, qsizetype end, int& size)
{
    size = 1;
    if (end - begin >= 2 && text[begin].isHighSurrogate() && text[begin + 1].isLowSurrogate()) {
        size = 2;
        return QChar::surrogateToUcs4(text[begin], text[begin + 1]);
    }
    return text[begin].unicode();
}

char32_t lastOf(const QString& text, qsizetype begin, qsizetype end, int& size)
{
    size = 1;
    if (end - begin >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate()) {
        size = 2;
        return QChar::surrogateToUcs4(text[end - 2], text[end - 1]);
    }
    return text[end - 1].unicode();
}

std::function<std::optional<QString>()>& selectionReader()
{
    static std::function<std::optional<QString>()> reader;
    return reader;
}

// Cleans, as a whole, whatever else puts text in the box (a character from
// an input method, a text moved within the box), keeping the box's own
// validator after it.
class OneLineValidator : public QValidator {
public:
    OneLineValidator(const QValidator* inner, QObject* parent) : QValidator(parent), inner_(inner) {}

    State validate(QString& input, int& pos) const override
    {
        input = OneLine(input, &pos);
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (inner_) inner_->fixup(input);
    }

private:
    QPointer<const QValidator> inner_;
};

// Every way of pasting: the text is cleaned, and refused when it does not
// fit, before the box takes it.
class PasteFilter : public QObject {
public:
    PasteFilter(QLineEdit* box, PasteHandler paste)
        : QObject(box), box_(box), paste_(std::move(paste))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || box_->isReadOnly()) return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
            take(QGuiApplication::clipboard()->text());
            return true;
        case QEvent::ContextMenu: contextMenu(static_cast<QContextMenuEvent*>(event)); return true;
        case QEvent::MouseButtonRelease:
            // The press placed the cursor; the release pastes the selection there.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
            if (const std::optional<QString> selection = SelectionText()) {
                box_->deselect();
                take(*selection);
            }
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove: return dragMove(static_cast<QDragMoveEvent*>(event));
        case QEvent::Drop: return drop(static_cast<QDropEvent*>(event));
        case QEvent::InputMethod: return inputMethod(static_cast<QInputMethodEvent*>(event));
        default: return false;
        }
    }

private:
    bool password() const { return box_->echoMode() != QLineEdit::Normal || box_->property("keepsBlanks").toBool(); }

    // Whether the cleaned text fits beside what the box keeps (all but the
    // selection).
    bool fits(const QString& text) const
    {
        const qsizetype kept = box_->text().size() - box_->selectedText().size();
        return kept + text.size() <= box_->maxLength();
    }

    // The cleaned text when it fits; else the refusal, and nothing.
    std::optional<QString> fitting(const QString& pasted) const
    {
        const QString text = PastedText(pasted, password());
        if (fits(text)) return text;
        MsgBox(TooLongMessage(box_->maxLength()), vb::Critical, kAppTitle);
        return std::nullopt;
    }

    bool takes(const QString& pasted) const
    {
        const QString text = PastedText(pasted, password());
        return paste_ ? paste_(text, false) : fits(text);
    }

    bool take(const QString& pasted)
    {
        if (paste_) return paste_(PastedText(pasted, password()), true);
        const std::optional<QString> text = fitting(pasted);
        if (!text) return false;
        if (!text->isEmpty() || box_->hasSelectedText()) box_->insert(*text);
        return true;
    }

    // The box shows where a text dragged from elsewhere would go. One that
    // the drop will refuse is taken as a copy: the program it comes from
    // keeps it, whether it goes by this answer or by the drop's.
    bool dragMove(QDragMoveEvent* event)
    {
        if (event->source() == box_ || !event->mimeData()->hasText()) return false;
        static_cast<QObject*>(box_)->event(event);
        if (event->isAccepted() && event->dropAction() != Qt::CopyAction && !takes(event->mimeData()->text())) {
            if (event->possibleActions() & Qt::CopyAction)
                event->setDropAction(Qt::CopyAction);
            else
                event->ignore();
        }
        return true;
    }

    // A text dragged from elsewhere goes where it is dropped; one dragged
    // within the box is moved by the box itself.
    bool drop(QDropEvent* event)
    {
        if (event->source() == box_ || !event->mimeData()->hasText()) return false;
        box_->setCursorPosition(box_->cursorPositionAt(event->position().toPoint()));
        if (take(event->mimeData()->text()))
            event->acceptProposedAction();
        else
            event->ignore();  // a text moved from elsewhere stays there
        // The box stops showing where the text would go.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(box_, &leave);
        return true;
    }

    // One character from an input method is a key typed; more are a paste.
    bool inputMethod(QInputMethodEvent* event)
    {
        const QString commit = event->commitString();
        if (commit.size() < 2) return false;
        if (paste_) {
            paste_(PastedText(commit, password()), true);
            event->setCommitString(QString());
        } else {
            // Refused, it replaces nothing either: the box keeps its text.
            if (const std::optional<QString> text = fitting(commit))
                event->setCommitString(*text, event->replacementStart(), event->replacementLength());
            else
                event->setCommitString(QString());
        }
        return false;  // the box goes on with what is being composed
    }

    // The box's own menu, its Paste going through take().
    void contextMenu(QContextMenuEvent* event)
    {
        QMenu* menu = box_->createStandardContextMenu();
        const QString pasteText = QLineEdit::tr("&Paste");
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
                disconnect(a, &QAction::triggered, box_, nullptr);
                connect(a, &QAction::triggered, this, [this] { take(QGuiApplication::clipboard()->text()); });
            }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    QLineEdit* box_;
    PasteHandler paste_;
};

}  // namespace

QString OneLine(const QString& text, int* pos)
{
    if (std::none_of(text.begin(), text.end(), isControl)) return text;
    qsizetype begin = 0, end = text.size();
    while (begin < end && isControl(text[begin])) ++begin;
    while (end > begin && isControl(text[end - 1])) --end;
    QString out;
    out.reserve(end - begin);
    int at = -1;
    for (qsizetype i = begin; i < end; ++i) {
        if (pos && at < 0 && i >= *pos) at = int(out.size());
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < end && text[i + 1] == QLatin1Char('\n')) continue;
        if (isBreak(c))
            out += QLatin1Char(' ');
        else if (!isControl(c))
            out += c;
    }
    if (pos) *pos = at < 0 ? int(out.size()) : at;
    return out;
}

QString WithoutEndBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    int size = 0;
    while (begin < end && isEndBlank(firstOf(text, begin, end, size))) begin += size;
    while (end > begin && isEndBlank(lastOf(text, begin, end, size))) end -= size;
    return text.mid(begin, end - begin);
}

QString PastedText(const QString& text, bool password)
{
    const QString line = OneLine(text);
    return password ? line : WithoutEndBlanks(line);
}

QString TooLongMessage(int maxLength)
{
    return QStringLiteral("O texto não cabe neste campo, que aceita no máximo %1 %2 !")
        .arg(maxLength)
        .arg(maxLength == 1 ? QStringLiteral("caractere") : QStringLiteral("caracteres"));
}

void OneLineBox(QLineEdit* box, PasteHandler paste)
{
    if (box->property("oneLine").toBool()) return;
    box->setProperty("oneLine", true);
    box->setValidator(new OneLineValidator(box->validator(), box));
    box->installEventFilter(new PasteFilter(box, std::move(paste)));
}

void KeepPastedBlanks(QLineEdit* box) { box->setProperty("keepsBlanks", true); }

std::optional<QString> SelectionText()
{
    if (selectionReader()) return selectionReader()();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return std::nullopt;
    return clipboard->text(QClipboard::Selection);
}

void SetSelectionReader(std::function<std::optional<QString>()> reader) { selectionReader() = std::move(reader); }
