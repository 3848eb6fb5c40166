/*
 * Builds the search for filings whose attorney code is 1, which both select lists print as 'O
 * PRÓPRIO'. The criteria are an optional issue, up to three dispatch codes and up to three states.
 * CheckBoxes checks the issue format and rejects repeated boxes. BuildSearch reruns those checks
 * and builds a clause whose terms each end in " AND ". It requires at least one criterion, drops
 * the trailing AND and picks which of two select lists the clause follows. ExportTitle uses the
 * code and state texts it returns.
 */
#include "OwnFilingsSearch.h"

#include "Conditions.h"
#include "SearchChecks.h"

using namespace searchchecks;

namespace ownfilings {

const QStringList kStates = {
    QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
    QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
    QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
    QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
    QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
    QStringLiteral("SP"), QStringLiteral("TO"),
};

// Reads the issue and code from Processos itself, with no RevProcs join, so a clause used with it
// must not name rp.
const QString kProcessSelectList = QStringLiteral(
    " r.processo, cast(calc_cd(r.processo)as char(9))procdv, r.revista rpi, r.despacho as desp, r.codserv, "
    "(select rdata from Revistas rev where rev.revista = r.revista)datarpi, r.deposito, r.vigencia, r.marca, "
    "r.classe,r.titular,r.codprocurador,r.titularpais, r.cgccpf,cast(fmtinteger(r.nclclasse,2)as char(3))nclclasse,"
    "('O PRÓPRIO')procurador from Processos r where ");

// Reads the issue and code from RevProcs through a right join, giving one row per journal entry.
const QString kEntrySelectList = QStringLiteral(
    " r.processo, cast(calc_cd(r.processo)as char(9))procdv, rp.rpi, rp.despacho as desp, r.codserv, "
    "(select rdata from Revistas rev where rev.revista = rp.rpi)datarpi, r.deposito, r.vigencia, r.marca, "
    "r.classe,r.titular,r.codprocurador,r.titularpais,r.cgccpf,cast(fmtinteger(r.nclclasse,2)as char(3))nclclasse,"
    "('O PRÓPRIO')procurador from (Processos r right join RevProcs rp on rp.processo = r.processo) where ");

namespace {

QStringList filled(const QStringList& boxes)
{
    QStringList l;
    for (const QString& t : boxes)
        if (!t.isEmpty()) l << t;
    return l;
}

// "'A'" or "in ('A','B')" after the column and its blank or "=".
QString quotedList(const QStringList& values)
{
    // Each value is quoted with its apostrophes doubled: BR/SP and BR/RJ give 'BR/SP','BR/RJ'.
    QStringList q;
    for (const QString& v : values) q << QLatin1Char('\'') + DoubleApostrophes(v) + QLatin1Char('\'');
    return q.join(QLatin1Char(','));
}

// Shared by the code and state checks. The index counts from 1, an empty box or an out-of-range
// index passes, and same decides what counts as a repeat.
Refusal repeated(const QStringList& boxes, int index, const QString& message, Box box,
                 bool (*same)(const QString&, const QString&))
{
    const QString t = boxes.value(index - 1);
    if (t.isEmpty()) return {};
    for (int i = 0; i < boxes.size(); ++i)
        if (i != index - 1 && same(boxes[i], t)) return Refusal{message, vb::Critical, box, index};
    return {};
}

// Plain equality, so "sp" and "SP" are not repeats.
bool sameText(const QString& a, const QString& b) { return a == b; }

}  // namespace

Refusal CheckNumRevista(const Criteria& c)
{
    // An empty issue passes, since the issue is optional here.
    if (c.numRevista.isEmpty() || IssueNumber(c.numRevista)) return {};
    return Refusal{kIssueNotNumeric, vb::Critical, Box::NumRevista};
}

Refusal CheckDesp(const Criteria& c, int index)
{
    return repeated(c.desp, index, kDespRepeated, Box::Desp, SameDispatchCode);
}

Refusal CheckUf(const Criteria& c, int index) { return repeated(c.uf, index, kUfRepeated, Box::UF, sameText); }

Refusal CheckBoxes(const Criteria& c)
{
    if (Refusal r = CheckNumRevista(c)) return r;
    for (int i = 1; i <= 3; ++i)
        if (Refusal r = CheckDesp(c, i)) return r;
    for (int i = 1; i <= 3; ++i)
        if (Refusal r = CheckUf(c, i)) return r;
    return {};
}

Outcome BuildSearch(const Criteria& c)
{
    Outcome out;
    if (Refusal r = CheckBoxes(c)) {
        out.refusal = r;
        return out;
    }
    Search s;
    const bool issue = !c.numRevista.isEmpty();
    // With an issue the clause starts "rp.rpi = N AND r.codprocurador=1 AND ", and without one
    // "r.codprocurador = 1 AND  ". Each part ends in "AND " so the trailing one can be cut later.
    s.whereClause = issue ? QStringLiteral("rp.rpi = ") + QString::number(*IssueNumber(c.numRevista))
                                + QStringLiteral(" AND r.codprocurador=1 AND ")
                          : QStringLiteral("r.codprocurador = 1 AND  ");

    const QStringList codes = filled(c.desp);
    if (!codes.isEmpty())
        s.whereClause += QLatin1Char(' ') + conditions::DispatchCondition(QStringLiteral("rp.despacho"), codes)
                         + QStringLiteral(" AND ");
    // Set even when no codes were given, and is then empty.
    s.despText = codes.join(QLatin1Char('/'));

    QStringList states;
    for (const QString& uf : c.uf)
        if (!uf.isEmpty()) states << QStringLiteral("BR/") + uf;
    if (states.size() == 1)
        s.whereClause += QStringLiteral(" r.TitularPais=") + quotedList(states);
    else if (!states.isEmpty())
        s.whereClause += QStringLiteral(" r.TitularPais in (") + quotedList(states) + QLatin1Char(')');
    if (!states.isEmpty()) s.ufText = QStringLiteral("UF = ") + states.join(QStringLiteral(" ou "));

    // The attorney code alone is not enough; with no issue, code or state the refusal sends the
    // focus to the issue box.
    if (codes.isEmpty() && states.isEmpty() && !issue) {
        out.refusal = Refusal{kNoCriterion, vb::Critical, Box::NumRevista};
        return out;
    }
    // Removes the last " AND " when no state term followed: "rp.rpi = 2700 AND r.codprocurador=1
    // AND " becomes "rp.rpi = 2700 AND r.codprocurador=1".
    if (s.whereClause.endsWith(QStringLiteral("AND "))) s.whereClause.chop(5);

    // Codes name the journal entries, so they are searched over the entries
    // even without an issue (in any issue then).
    s.selectList = (issue || !codes.isEmpty()) ? kEntrySelectList : kProcessSelectList;
    out.search = s;
    return out;
}

QString ExportTitle(const Criteria& c, const QString& despText, const QString& ufText)
{
    // Issue, codes and states are each added only when given, separated by seven blanks.
    QString t = QStringLiteral("Pesquisa por Procurador = 'O PRÓPRIO'");
    if (!c.numRevista.isEmpty()) t += QStringLiteral("       RPI = ") + c.numRevista;
    if (!despText.isEmpty()) t += QStringLiteral("       Despacho = ") + despText;
    if (!ufText.isEmpty()) t += QStringLiteral("       ") + ufText;
    return t;
}

}  // namespace ownfilings
