/*
 * Builds the validity search screen on the shared SearchScreen: two date pickers, three
 * dispatch-code boxes, a tax id box with its options and an attorney box with location options.
 * BoxChecks runs each picker's and code box's check as the focus leaves it. Pesquisar_Click runs
 * the picker checks again before it tests the window. criteria() then reads every control into a
 * validitysearch::Criteria, and BuildSearch turns that into a where clause, or into a refusal that
 * names the box to focus. runFirstPage shows the first page of results in the shared grid.
 */
#include "frmPesquisaVigencia.h"

#include "shell/BoxChecks.h"
#include "CriteriaControls.h"
#include "SearchChecks.h"
#include "shell/DateBox.h"
#include "shell/Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace criteriacontrols;
using namespace validitysearch;

namespace {

SearchScreen::Config screenConfig()
{
    SearchScreen::Config c;
    c.objectName = QStringLiteral("frmPesquisaVigencia");
    c.heading = kTitle;
    c.title = kTitle;
    // withVigencia asks the shared grid for its extra "Vigência" column.
    c.withVigencia = true;
    c.sortHintName = QStringLiteral("Label4");
    return c;
}

DateBox* picker(const QString& name, QWidget* parent)
{
    // The object name lets a lookup by name find each picker, as the other boxes are found.
    auto* d = new DateBox(parent);
    d->setObjectName(name);
    return d;
}

}  // namespace

frmPesquisaVigencia::frmPesquisaVigencia(QWidget* parent) : SearchScreen(screenConfig(), parent)
{
    QWidget* area = criteriaArea();

    // The two-month limit in this caption is enforced by CheckPeriod, through TestaPeriodo, when
    // the search runs, not as either picker is left.
    auto* frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("Vigência entre as datas (diferença máxima de 2 meses)"),
                         area);
    dataInic_ = picker(QStringLiteral("DataInic"), frame5);
    dataFinal_ = picker(QStringLiteral("DataFinal"), frame5);
    // These are the messages a paste holding no date shows, so the user is told which of the two
    // pickers refused it.
    dataInic_->setInvalidMessage(kStartInvalid, kErrorTitle);
    dataFinal_->setInvalidMessage(kEndInvalid, kErrorTitle);
    auto* label3 = new QLabel(QStringLiteral("e"), frame5);
    label3->setObjectName(QStringLiteral("Label3"));
    {
        auto* l = new QHBoxLayout(frame5);
        l->addWidget(dataInic_);
        l->addWidget(label3);
        l->addWidget(dataFinal_);
        l->addStretch(1);
    }

    auto* frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Último Despacho"), area);
    {
        auto* l = new QHBoxLayout(frame3);
        for (int i = 1; i <= 3; ++i) {
            // Each code box takes up to 7 characters and carries its 1-based position in the
            // "Index" property, the same number Desp(i) and Desp_Validate use.
            QLineEdit* e = box(QStringLiteral("Desp"), 7, frame3);
            e->setProperty("Index", i);
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("WWWW000")) + 14);
            desp_ << e;
            l->addWidget(e);
        }
    }

    auto* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("CNPJ, CPF ou # INPI"), area);
    numCnpj_ = box(QStringLiteral("NumCNPJ"), 14, frame1);
    numCnpj_->setMinimumWidth(numCnpj_->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")) + 20);
    // criteria() reads option 0 of this group as an exact tax id match.
    optCnpj_ = options(QStringLiteral("OptCNPJ"), exactCaptions(), frame1);
    {
        auto* l = new QVBoxLayout(frame1);
        l->addWidget(numCnpj_);
        l->addLayout(optionRow(optCnpj_, true));
    }

    auto* frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("Procurador"), area);
    nomeProcurador_ = box(QStringLiteral("NomeProcurador"), 100, frame4);
    nomeProcurador_->setMinimumWidth(360);
    optLocation_ = options(QStringLiteral("OptLocation"), locationCaptions(), frame4);
    {
        auto* l = new QVBoxLayout(frame4);
        l->addWidget(nomeProcurador_);
        l->addLayout(optionRow(optLocation_, true));
    }

    // Window and dispatch codes above, tax id and attorney below.
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(frame5, 0, 0);
    g->addWidget(frame3, 0, 1);
    g->addWidget(frame1, 1, 0);
    // The attorney frame spans columns 1 and 2, and column 2 takes any spare width, so the long
    // name box grows with the window.
    g->addWidget(frame4, 1, 1, 1, 2);
    g->setColumnStretch(2, 1);

    checks_ = new BoxChecks(this);
    checks_->add(dataInic_, [this] { return DataInic_Validate(); });
    checks_->add(dataFinal_, [this] { return DataFinal_Validate(); });
    // i is captured by value, so each code box checks its own position (1 to 3) and not the value
    // the loop ends on.
    for (int i = 1; i <= 3; ++i) checks_->add(desp_[i - 1], [this, i] { return Desp_Validate(i); });

    // Load: both pickers on today.
    const QDate today = appClock().today();
    // Both pickers start on the application clock's today, so a first search covers a single day
    // unless the user changes them.
    dataInic_->setDate(today);
    dataFinal_->setDate(today);
    dataInic_->setFocus();
}

frmPesquisaVigencia::~frmPesquisaVigencia() = default;

Criteria frmPesquisaVigencia::criteria() const
{
    Criteria c;
    c.dataInic = dataInic_->date();
    c.dataFinal = dataFinal_->date();
    // The criteria array counts from 0, while Desp(i) counts from 1: desp_[0] is the box Desp(1).
    for (int i = 0; i < 3; ++i) c.desp[i] = value(desp_[i]);
    c.numCnpj = value(numCnpj_);
    // An option group with no checked button gives an index other than 0 here, so the match is
    // then not exact.
    c.cnpjExact = checkedIndex(optCnpj_) == 0;
    c.nomeProcurador = value(nomeProcurador_);
    c.location = checkedIndex(optLocation_);
    return c;
}

bool frmPesquisaVigencia::DataInic_Validate()
{
    // The second argument tells the check which end of the window the date is: true for the start,
    // false for the end.
    const QString m = CheckPickerDate(dataInic_->date(), true);
    if (m.isEmpty()) return true;
    MsgBox(m, vb::Critical, kErrorTitle);
    return false;
}

bool frmPesquisaVigencia::DataFinal_Validate()
{
    const QString m = CheckPickerDate(dataFinal_->date(), false);
    if (m.isEmpty()) return true;
    MsgBox(m, vb::Critical, kErrorTitle);
    return false;
}

bool frmPesquisaVigencia::Desp_Validate(int index)
{
    QLineEdit* e = Desp(index);
    if (!e) return true;
    // The code is upper-cased in the box itself before the check, so what the user sees is what
    // the search uses.
    e->setText(searchchecks::UpperCase(e->text()));
    // The check is given all three codes, not only this box's, with the index of the box being
    // left.
    const QString m = CheckDesp(criteria().desp, index);
    if (m.isEmpty()) return true;
    MsgBox(m, vb::Critical, kTitle);
    return false;
}

bool frmPesquisaVigencia::TestaPeriodo()
{
    // The result is the reverse of the _Validate checks: an empty message means an accepted window
    // and gives false.
    const QString m = CheckPeriod(dataInic_->date(), dataFinal_->date());
    if (m.isEmpty()) return false;
    MsgBox(m, vb::Critical, kErrorTitle);
    return true;
}

void frmPesquisaVigencia::Pesquisar_Click()
{
    // A box left holding no date is refused as on leaving it.
    if (!DataInic_Validate()) {
        dataInic_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!DataFinal_Validate()) {
        dataFinal_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Focus goes back to the start picker, where the window is usually corrected.
    if (TestaPeriodo()) {
        dataInic_->setFocus();
        return;
    }
    const Criteria c = criteria();
    const Outcome o = BuildSearch(c);
    if (o.refusal) {
        MsgBox(o.refusal.message, o.refusal.icon, o.refusal.title);
        // The refusal names the box whose value it concerns. Box::None leaves the focus where it
        // is, after the message has been shown.
        switch (o.refusal.box) {
        case Box::DataInic: dataInic_->setFocus(); break;
        case Box::NumCNPJ: numCnpj_->setFocus(); break;
        case Box::NomeProcurador: nomeProcurador_->setFocus(); break;
        case Box::None: break;
        }
        return;
    }
    const QString title = Title(c, o.search.despText);
    // DespText is updated only when runFirstPage reports that it ran, so a failed search keeps the
    // codes of the last one that worked.
    if (runFirstPage(o.search.whereClause, kSelectList, {title, title})) DespText = o.search.despText;
}

void frmPesquisaVigencia::beforeFirstPage(const QString& sql) { MsgBox(sql, vb::OKOnly, QString()); }
