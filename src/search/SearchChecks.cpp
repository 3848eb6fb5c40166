/*
 * Text checks and conversions for the search criteria boxes, built around one private scanner that
 * turns a numeric text into a C-locale number text, or into an empty string when the text is not
 * numeric. IsNumeric, NumericValue and CheckNclBox all go through that scanner, so they agree on
 * what a number is. The dispatch-code helpers share a leading-zero strip, so DispatchCodeForms and
 * SameDispatchCode treat "003" and "3" alike. Each check returns an empty string when it passes
 * and one of the header's message constants when it does not.
 */
#include "SearchChecks.h"

#include "keys/UpperCase.h"
#include "shell/OneLineBox.h"

#include <cmath>
#include <limits>

namespace searchchecks {

namespace {

// Splits a numeric text into a C-locale number text; empty when not numeric.
QString numberText(const QString& text)
{
    const QString t = text.trimmed();
    QString out;
    int i = 0;
    const int n = int(t.size());
    // Only one leading sign is copied. A second sign stops the digit loop with no digits read, so
    // "+-1" fails.
    if (i < n && (t[i] == u'+' || t[i] == u'-')) out += t[i++];
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            out += c;
            ++digits;
        } else if ((c == u'.' || c == u',') && !point) {
            out += u'.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return QString();
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        out += u'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) out += t[i++];
        int expDigits = 0;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            out += t[i];
            ++expDigits;
        }
        // An exponent mark with no digits after it, as in "2e", fails the whole text.
        if (expDigits == 0) return QString();
    }
    // Anything left unread, such as the "a" of "12a", makes the text not numeric.
    return i == n ? out : QString();
}

}  // namespace

bool IsNumeric(const QString& text) { return !numberText(text).isEmpty(); }

std::optional<double> NumericValue(const QString& text)
{
    const QString s = numberText(text);
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Past the range of a double: infinity on overflow, 0 on underflow;
    // the text is still numeric, only not usable as a whole number.
    if (!ok) return std::isinf(v) ? v : 0.0;
    return v;
}

std::optional<qint32> RoundToInt32(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);  // the default mode rounds half to even
    // The bounds are checked on the rounded value: 2147483647.4 rounds to 2147483647 and fits,
    // while 2147483647.5 rounds to the even 2147483648 and is refused.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

bool OnlyDigits(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString UpperCase(const QString& text)
{
    return textcase::upper(text);
}

QString SearchValue(const QString& boxText) { return WithoutEndBlanks(boxText); }

std::optional<qint32> IssueNumber(const QString& text)
{
    const qsizetype sign = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    // A lone sign, or any non-digit after the sign, fails here. toInt's ok flag then refuses only
    // values past 32 bits, such as "3000000000".
    if (text.size() == sign || !OnlyDigits(text.mid(sign))) return std::nullopt;
    bool ok = false;
    const qint32 n = text.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString DoubleApostrophes(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

namespace {

// The number of a code of digits only, without its leading zeros.
QString dispatchNumber(const QString& code)
{
    qsizetype i = 0;
    while (i < code.size() - 1 && code[i] == u'0') ++i;
    return code.mid(i);
}

bool digitCode(const QString& code) { return !code.isEmpty() && OnlyDigits(code); }

}  // namespace

QStringList DispatchCodeForms(const QString& code)
{
    QStringList forms{code};
    if (!digitCode(code)) return forms;
    const QString n = dispatchNumber(code);
    // "7" yields "7" and "007", while "0007" yields "0007", "7" and "007". contains() drops
    // duplicates, so "007" yields only "007" and "7".
    for (const QString& f : {n, n.rightJustified(3, QLatin1Char('0'))})
        if (!forms.contains(f)) forms << f;
    return forms;
}

bool SameDispatchCode(const QString& a, const QString& b)
{
    if (a == b) return true;
    // The codes are compared as numbers only when both are digit codes, so "03" matches "3" but
    // "A3" matches only "A3".
    return digitCode(a) && digitCode(b) && dispatchNumber(a) == dispatchNumber(b);
}

QString CheckNclBox(const QStringList& boxes, int index)
{
    // value() gives an empty text for an index outside the list, and that text passes.
    const QString text = boxes.value(index);
    if (text.isEmpty()) return QString();
    const std::optional<double> v = NumericValue(text);
    // Infinity from an overflowing text is refused here as not numeric.
    if (!v || !std::isfinite(*v)) return kNclNotNumeric;
    if (*v == 0) return kNclInvalid;
    for (int i = 0; i < boxes.size(); ++i) {
        if (i == index || boxes[i].isEmpty()) continue;
        const std::optional<double> other = NumericValue(boxes[i]);
        // Other boxes are compared by value, so "05" beside "5" counts as a repeat. Boxes that are
        // not numeric are skipped.
        if (other && *other == *v) return kNclRepeated;
    }
    return QString();
}

QString CheckTaxIdDigits(const QString& text) { return OnlyDigits(text) ? QString() : kTaxIdDigits; }

QString CheckTaxIdLength(const QString& text, bool exact)
{
    const qsizetype n = text.size();
    if (exact) return (n == 7 || n == 11 || n == 14) ? QString() : kTaxIdExactLength;
    return n < 5 ? kTaxIdPartialLength : QString();
}

}  // namespace searchchecks
