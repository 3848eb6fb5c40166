/*
 * Turns the journal-issue screen's criteria into a checked where clause and the titles of its
 * export and print. Each box check returns an empty Refusal or the first problem, with the box to
 * focus. CheckBoxes runs these checks in screen order. BuildSearch requires the issue, reruns the
 * same checks and only then builds the clause. Because of that, it can dereference the parsed
 * issue and class numbers without testing them again. The clause starts with the issue and appends
 * " AND " terms for codes, classes, tax id and attorney. The codes and classes it used come back
 * as text for the titles.
 */
#include "IssueSearch.h"

#include "Conditions.h"
#include "SearchChecks.h"

using namespace searchchecks;

namespace issuesearch {

// The right join keeps every revProcs row even when Processos has no row for its processo, and
// then the r columns are null. The left join keeps rows whose attorney code has no Procuradores
// row.
const QString kSelectList = QStringLiteral(
    " rp.codigo,rp.processo,rp.rpi, rp.despacho as desp, r.codserv, cast(calc_cd(rp.processo)as char(9))procdv, "
    "(select rdata from Revistas rev where rev.revista = rp.rpi)datarpi, r.deposito, r.vigencia, r.marca, "
    "r.classe,r.titular,r.titularpais, r.cgccpf,cast(fmtinteger(r.nclclasse,2)as char(3))nclclasse,p.procurador "
    "from (Processos r right join revProcs rp on rp.processo = r.processo) left join Procuradores p on "
    "r.codprocurador=p.codprocurador where ");

namespace {

// Keeps the filled boxes in their order, so "", "12", "" gives just "12".
QStringList filled(const QStringList& boxes)
{
    QStringList l;
    for (const QString& t : boxes)
        if (!t.isEmpty()) l << t;
    return l;
}

}  // namespace

Refusal CheckNumRevista(const Criteria& c)
{
    // An empty issue passes this check; only BuildSearch makes it required.
    if (c.numRevista.isEmpty() || IssueNumber(c.numRevista)) return {};
    return Refusal{kIssueNotNumeric, vb::Critical, Box::NumRevista};
}

Refusal CheckDesp(const Criteria& c, int index)
{
    // QStringList::value gives an empty string for an index outside 1 to size, so such an index
    // passes. The refusal always names the box being checked, not the earlier box it repeats.
    const QString t = c.desp.value(index - 1);
    if (t.isEmpty()) return {};
    for (int i = 0; i < c.desp.size(); ++i)
        if (i != index - 1 && SameDispatchCode(c.desp[i], t))
            return Refusal{kDespRepeated, vb::Critical, Box::Desp, index};
    return {};
}

Refusal CheckNcl(const Criteria& c, int index)
{
    const QString t = c.ncl.value(index - 1);
    if (t.isEmpty()) return {};
    // Text that is not numeric and a number that does not fit 32 bits after rounding both get the
    // same message.
    const std::optional<double> v = NumericValue(t);
    if (!v) return Refusal{kNclNotNumeric, vb::Critical, Box::NCL, index};
    // A class that rounds to 0 or below (-5, .4) would add no number.
    const std::optional<qint32> n = RoundToInt32(*v);
    if (!n) return Refusal{kNclNotNumeric, vb::Critical, Box::NCL, index};
    if (*n <= 0) return Refusal{kNclInvalid, vb::Critical, Box::NCL, index};
    // The rest of the class test goes to CheckNclBox with the whole list and a zero-based index;
    // any message it returns refuses this box.
    const QString m = CheckNclBox(c.ncl, index - 1);
    if (!m.isEmpty()) return Refusal{m, vb::Critical, Box::NCL, index};
    return {};
}

Refusal CheckNumCnpj(const Criteria& c)
{
    const QString m = CheckTaxIdDigits(c.numCnpj);
    if (m.isEmpty()) return {};
    return Refusal{m, vb::Critical, Box::NumCNPJ};
}

Refusal CheckBoxes(const Criteria& c)
{
    // The first refusal wins: the issue, then codes 1 to 3, then classes 1 to 3, then the tax id.
    if (Refusal r = CheckNumRevista(c)) return r;
    for (int i = 1; i <= 3; ++i)
        if (Refusal r = CheckDesp(c, i)) return r;
    for (int i = 1; i <= 3; ++i)
        if (Refusal r = CheckNcl(c, i)) return r;
    return CheckNumCnpj(c);
}

Outcome BuildSearch(const Criteria& c)
{
    Outcome out;
    // Tested before the box checks, because CheckNumRevista lets an empty issue through.
    if (c.numRevista.isEmpty()) {
        out.refusal = Refusal{kIssueRequired, vb::Critical, Box::NumRevista};
        return out;
    }
    if (Refusal r = CheckBoxes(c)) {
        out.refusal = r;
        return out;
    }
    Search s;
    // The issue here is non-empty and passed CheckNumRevista, so IssueNumber has a value: "2700"
    // gives " rp.rpi = 2700".
    s.whereClause = QStringLiteral(" rp.rpi = ") + QString::number(*IssueNumber(c.numRevista));

    // Dispatch codes, in box order without gaps.
    const QStringList codes = filled(c.desp);
    if (!codes.isEmpty()) {
        s.whereClause += QStringLiteral(" AND ") + conditions::DispatchCondition(QStringLiteral("rp.despacho"), codes);
        s.despText = codes.join(QLatin1Char('/'));
    }

    // Classes above 0, in box order (the box checks refuse the others).
    QStringList numbers, texts;
    // Each non-empty box passed CheckNcl, so both optionals hold. The number feeds the condition
    // while the typed text feeds the titles: "5.4" gives 5 in the clause but "5.4" in nclText.
    for (const QString& t : c.ncl) {
        if (t.isEmpty()) continue;
        const qint32 v = *RoundToInt32(*NumericValue(t));
        if (v <= 0) continue;
        numbers << QString::number(v);
        texts << t;
    }
    if (!numbers.isEmpty()) {
        s.whereClause += QStringLiteral(" AND ") + conditions::ClassCondition(numbers, c.afinidade);
        s.nclText = texts.join(QLatin1Char('/'));
    }

    if (!c.numCnpj.isEmpty()) {
        // The tax-id length is checked only here, against the exact or partial choice;
        // CheckNumCnpj looked at its digits alone.
        const QString m = CheckTaxIdLength(c.numCnpj, c.cnpjExact);
        if (!m.isEmpty()) {
            out.refusal = Refusal{m, vb::Critical, Box::NumCNPJ};
            return out;
        }
        s.whereClause += QStringLiteral(" AND ") + conditions::TaxIdCondition(c.numCnpj, c.cnpjExact);
    }

    if (!c.nomeProcurador.isEmpty()) {
        // A partial attorney name needs at least 4 characters; an exact one has no minimum.
        if (!c.attorneyExact && c.nomeProcurador.size() < 4) {
            out.refusal = Refusal{kAttorneyPartialLength, vb::Critical, Box::NomeProcurador};
            return out;
        }
        // Upper-cased and with each apostrophe doubled, so O'BRIEN becomes 'O''BRIEN'. An exact
        // name is compared with "=", and a partial one matches anywhere through LIKE '%...%'.
        const QString a = DoubleApostrophes(UpperCase(c.nomeProcurador));
        s.whereClause += c.attorneyExact ? QStringLiteral(" AND procurador = '") + a + QLatin1Char('\'')
                                         : QStringLiteral(" AND procurador LIKE ") + QStringLiteral("'%") + a
                                               + QStringLiteral("%'");
    }
    // On any refusal, out.search keeps its default, empty value.
    out.search = s;
    return out;
}

QString ExportTitle(const Criteria& c, const QString& despText, const QString& nclText)
{
    // The export title puts the attorney before the tax id and says "Classes Antigas".
    QString t = QStringLiteral("Pesquisa por Revista - ") + c.numRevista;
    if (!despText.isEmpty()) t += QStringLiteral("       Despacho = ") + despText;
    if (!nclText.isEmpty()) t += QStringLiteral("       NCL = ") + nclText;
    if (c.afinidade) t += QStringLiteral("   Incluir Classes Antigas");
    if (!c.nomeProcurador.isEmpty())
        t += QStringLiteral("   Procurador = '") + c.nomeProcurador + QLatin1Char('\'')
             + (c.attorneyExact ? QStringLiteral(" Exato") : QStringLiteral(" Parcial"));
    if (!c.numCnpj.isEmpty())
        t += QStringLiteral("   CNPJ/CPF/INPI = ") + c.numCnpj
             + (c.cnpjExact ? QStringLiteral(" Exato") : QStringLiteral(" Parcial"));
    return t;
}

QString PrintTitle(const Criteria& c, const QString& despText, const QString& nclText)
{
    // The print title puts the tax id before the attorney. The attorney goes on a second line: CR
    // LF, a dot and 34 blanks, then the name and " - Exato" or " - Parcial".
    QString t = QStringLiteral("Pesquisa por Revista - RPI = ") + c.numRevista;
    if (!despText.isEmpty()) t += QStringLiteral("       Despacho = ") + despText;
    if (!nclText.isEmpty()) t += QStringLiteral("       NCL = ") + nclText;
    if (c.afinidade) t += QStringLiteral("   Incluir Classificação Antiga");
    if (!c.numCnpj.isEmpty())
        t += QStringLiteral("       CNPJ/CPF/INPI = ") + c.numCnpj
             + (c.cnpjExact ? QStringLiteral(" Exato") : QStringLiteral(" Parcial"));
    if (!c.nomeProcurador.isEmpty())
        t += QStringLiteral("\r\n.") + QString(34, QLatin1Char(' ')) + QStringLiteral("Procurador = ")
             + c.nomeProcurador + (c.attorneyExact ? QStringLiteral(" - Exato") : QStringLiteral(" - Parcial"));
    return t;
}

}  // namespace issuesearch
