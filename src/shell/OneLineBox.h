#pragma once
// One-line boxes. Text copied from a spreadsheet cell, a web page or a
// document often has a line break, a tab or a blank the eye does not see at
// its ends, and may be longer than a short box. Every one-line box of the
// program goes through OneLineBox(), so that whatever way a text comes in,
// it is cleaned the same way, and a text that does not fit is refused,
// never cut.

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

// The text as one line: control characters at its ends dropped; inside it
// a line break (LF, CR, CR LF, and the other line and paragraph breaks) or
// a tab becomes one blank, and any other control character is dropped.
// When pos is given, it is a cursor position in text, moved to the same
// place in the result.
QString OneLine(const QString& text, int* pos = nullptr);

// The text without the blanks at its ends: the blank, the non-breaking
// spaces (U+00A0, U+202F, U+2007) and the other spaces, control characters,
// and the invisible format characters a copy from a web page, a chat or a
// PDF may carry (U+200B, U+FEFF, the direction marks U+200E, U+200F and
// U+061C, the word joiner U+2060, the soft hyphen U+00AD: Unicode's
// category Cf). A blank inside the text stays as it is.
QString WithoutEndBlanks(const QString& text);

// What a pasted text puts in a box: OneLine, then without its end blanks;
// a password box keeps its blanks, as they are typed.
QString PastedText(const QString& text, bool password);

// The refusal of a pasted text longer than the box takes.
QString TooLongMessage(int maxLength);

// Takes a cleaned pasted text in place of the box, and says whether it
// took it (or, with `take` false, only whether it would, as a text is
// dragged over the box).
using PasteHandler = std::function<bool(const QString& text, bool take)>;

// Makes `box` a one-line box. A paste (Ctrl+V, Shift+Insert, the context
// menu, a middle click, a drop from elsewhere, an input method's text of
// more than one character) is cleaned by PastedText before the box takes
// it; when it does not fit beside what the box keeps, it is refused with
// TooLongMessage and the box keeps its text. `paste`, when given, takes the
// cleaned text instead of the box (and decides itself what fits). A text
// dropped and refused stays where it was dragged from. Whatever
// else puts text in the box is cleaned by OneLine as a whole. A validator
// the box has is kept (call this after setting it).
void OneLineBox(QLineEdit* box, PasteHandler paste = {});

// Makes the one-line box `box` keep the blanks of a paste, as a password
// box does: for a password shown as it is typed.
void KeepPastedBlanks(QLineEdit* box);

// The text a middle click pastes: the X selection, where the platform has
// one; none elsewhere, and a middle click then pastes nothing.
std::optional<QString> SelectionText();
// Where SelectionText reads from (an empty reader: the platform's
// selection); for platforms without one, as the tests' own.
void SetSelectionReader(std::function<std::optional<QString>()> reader);
