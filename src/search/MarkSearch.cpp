/*
 * Checks the mark search's boxes and builds its where clause from one of four keys of the mark
 * name. ComputeKeys derives the keys from the trimmed, upper-cased mark. BuildSearch reruns
 * CheckBoxes and requires a mark. It then matches the key chosen by c.key against the column at
 * the same index of kColumns. Classes, tax id and issue follow as " AND " terms. The class texts
 * it used come back for ExportTitle.
 */
#include "MarkSearch.h"

#include "SearchChecks.h"
#include "keys/Metaphone.h"

using namespace searchchecks;

namespace marksearch {

namespace {

// Indexed by Key, so the order must stay Normal, Limpa, Fonetica1, Fonetica2, the same as the k
// array in BuildSearch.
const char* const kColumns[] = {"Marca", "MarcaClean", "MarcaPhon1", "MarcaPhon2"};

}  // namespace

Refusal CheckNcl(const Criteria& c, int index)
{
    // The whole class test is CheckNclBox's, given the list and a zero-based index.
    const QString m = CheckNclBox(c.ncl, index - 1);
    if (m.isEmpty()) return {};
    return Refusal{m, vb::Critical, Box::NCL, index};
}

Refusal CheckNumCnpj(const Criteria& c)
{
    const QString m = CheckTaxIdDigits(c.numCnpj);
    if (m.isEmpty()) return {};
    return Refusal{m, vb::Critical, Box::NumCNPJ};
}

Refusal CheckRpi(const Criteria& c)
{
    // An empty RPI is allowed, since the issue is optional here.
    if (c.rpi.isEmpty() || IssueNumber(c.rpi)) return {};
    return Refusal{kRpiNotNumeric, vb::Critical, Box::RPI};
}

Refusal CheckBoxes(const Criteria& c)
{
    // The first refusal wins: classes 1 to 5, then the tax id, then the RPI.
    for (int i = 1; i <= 5; ++i)
        if (Refusal r = CheckNcl(c, i)) return r;
    if (Refusal r = CheckNumCnpj(c)) return r;
    return CheckRpi(c);
}

MarkKeys ComputeKeys(const QString& nomeMarca)
{
    MarkKeys k;
    // The other keys are derived from this trimmed, upper-cased text. The two phonetic keys differ
    // only in the second argument passed to CalcMetaphone.
    k.normal = UpperCase(SearchValue(nomeMarca));
    k.limpa = metaphonevar::LimpaTexto(k.normal);
    k.fonetica1 = metaphonevar::CalcMetaphone(k.normal, 0, 0);
    k.fonetica2 = metaphonevar::CalcMetaphone(k.normal, -1, 0);
    return k;
}

Outcome BuildSearch(const Criteria& c)
{
    Outcome out;
    // The box checks come before the mark test, so a bad class is reported even when the mark is
    // empty.
    if (Refusal r = CheckBoxes(c)) {
        out.refusal = r;
        return out;
    }
    // A mark of blanks only counts as empty.
    if (SearchValue(c.nomeMarca).isEmpty()) {
        out.refusal = Refusal{kMarkRequired, vb::Critical, Box::NomeMarca};
        return out;
    }

    // Classes, in box order without gaps.
    QList<qint32> classes;
    QStringList classTexts;
    for (const QString& t : c.ncl) {
        if (t.isEmpty()) continue;
        const qint32 v = *RoundToInt32(*NumericValue(t));  // the box checks passed
        classes << v;
        classTexts << t;
    }

    const MarkKeys keys = ComputeKeys(c.nomeMarca);
    // A key outside 0 to 3 falls back to Normal, which keeps the indexes into k, kColumns and the
    // messages in range.
    const int key = (c.key >= Normal && c.key <= Fonetica2) ? c.key : Normal;
    const QString k[] = {keys.normal, keys.limpa, keys.fonetica1, keys.fonetica2};
    // A derived key can be empty while the mark is not. The search is then refused with an
    // exclamation and no box to focus.
    if (k[key].isEmpty()) {
        static const QString empty[] = {QString(), QStringLiteral("Marca Limpa não tem caracter algum !"),
                                        QStringLiteral("Marca fonética 1 não tem caracter algum !"),
                                        QStringLiteral("Marca fonética 2 não tem caracter algum !")};
        out.refusal = Refusal{empty[key], vb::Exclamation, Box::None};
        return out;
    }
    Search s;
    s.whereClause = conditions::MatchCondition(QLatin1String(kColumns[key]), k[key], c.location);

    QStringList used, usedTexts;
    // Classes that rounded to 0 or below are skipped here, so "0.4" adds nothing to the condition
    // or to nclText.
    for (int i = 0; i < classes.size(); ++i) {
        if (classes[i] <= 0) continue;
        used << QString::number(classes[i]);
        usedTexts << classTexts[i];
    }
    if (!used.isEmpty()) {
        s.whereClause += QStringLiteral(" AND ") + conditions::ClassCondition(used, c.afinidade);
        s.nclText = usedTexts.join(QLatin1Char('/'));
    }

    if (!c.numCnpj.isEmpty()) {
        // The tax-id length is checked only at search time, against the exact or partial choice.
        const QString m = CheckTaxIdLength(c.numCnpj, c.cnpjExact);
        if (!m.isEmpty()) {
            out.refusal = Refusal{m, vb::Critical, Box::NumCNPJ};
            return out;
        }
        s.whereClause += QStringLiteral(" AND ") + conditions::TaxIdCondition(c.numCnpj, c.cnpjExact);
    }

    if (!c.rpi.isEmpty()) {
        // The RPI filters on rp, so issueJoin tells the caller the query needs RevProcs.
        s.whereClause += QStringLiteral(" AND rp.rpi=") + QString::number(*IssueNumber(c.rpi));
        s.issueJoin = true;
    }
    out.search = s;
    return out;
}

QString ExportTitle(const Criteria& c, const QString& nclText)
{
    // The key and location parts are added only when in range. The mark is shown upper-cased but
    // not trimmed.
    static const char* const keyText[] = {"Normal/", "Limpa/", "Fonética1/", "Fonética2/"};
    QString t = QStringLiteral("Pesquisa por Marca - ");
    if (c.key >= 0 && c.key <= 3) t += QString::fromUtf8(keyText[c.key]);
    if (c.location >= Exata && c.location <= SoNoFinal) t += conditions::LocationCaption(c.location) + QStringLiteral(" - ");
    t += QLatin1Char('\'') + UpperCase(c.nomeMarca) + QLatin1Char('\'');
    if (!c.rpi.isEmpty()) t += QStringLiteral("       RPI = ") + c.rpi;
    if (!nclText.isEmpty()) t += QStringLiteral("       NCL = ") + nclText;
    if (c.afinidade) t += QStringLiteral("   Incluir Classes Antigas");
    if (!c.numCnpj.isEmpty())
        t += QStringLiteral("   CNPJ/CPF/INPI = ") + c.numCnpj + (c.cnpjExact ? QStringLiteral(" Exato") : QStringLiteral(" Parcial"));
    return t;
}

}  // namespace marksearch
