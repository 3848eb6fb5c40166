/*
 * Searches one journal issue, optionally narrowed by three dispatch codes, three classes with the
 * old classification, a holder tax id and an attorney name, the last two exact or partial. The
 * constructor lays these out in framed groups and registers focus-leave checks for the issue,
 * dispatch, class and tax id boxes. Pesquisar_Click requires an issue, repeats those box checks,
 * resets the status line and builds the search. It then runs the first page, sorted by kOrderBy,
 * with separate export and print titles.
 */
#include "frmPesquisaRevista.h"

#include "shell/BoxChecks.h"
#include "CriteriaControls.h"
#include "SearchChecks.h"
#include "shell/Ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace issuesearch;
using namespace criteriacontrols;

namespace {

SearchScreen::Config screenConfig()
{
    SearchScreen::Config c;
    c.objectName = QStringLiteral("frmPesquisaRevista");
    c.heading = kTitle;
    c.title = kTitle;
    // Among these screens, only this one sets a sort order and turns off the busy pointer for the
    // first page.
    c.orderBy = kOrderBy;
    c.hourglassOnFirstPage = false;
    return c;
}

}  // namespace

frmPesquisaRevista::frmPesquisaRevista(QWidget* parent) : SearchScreen(screenConfig(), parent)
{
    QWidget* area = criteriaArea();

    const CaptionedBox issueBox =
        boldBox(QStringLiteral("txt234"), QStringLiteral("Revista :"), QStringLiteral("NumRevista"), 4, area);
    QLabel* issueLbl = issueBox.caption;
    numRevista_ = issueBox.box;
    numRevista_->setFixedWidth(70);

    auto* frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Despacho"), area);
    desp_ = boxes(QStringLiteral("Desp"), 3, 7, 80, frame3);
    {
        auto* l = new QVBoxLayout(frame3);
        for (QLineEdit* e : desp_) l->addWidget(e);
        l->addStretch(1);
    }

    auto* frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("NCL"), area);
    ncl_ = boxes(QStringLiteral("NCL"), 3, 2, 40, frame2);
    afinidade_ = new QCheckBox(QStringLiteral("Incluir Classificação Antiga"), frame2);
    afinidade_->setObjectName(QStringLiteral("Afinidade"));
    {
        auto* l = new QVBoxLayout(frame2);
        auto* row = new QHBoxLayout;
        for (QLineEdit* e : ncl_) {
            e->setAlignment(Qt::AlignCenter);
            row->addWidget(e);
        }
        row->addStretch(1);
        l->addLayout(row);
        l->addWidget(afinidade_);
        l->addStretch(1);
    }

    auto* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("CNPJ, CPF ou # INPI"), area);
    numCnpj_ = box(QStringLiteral("NumCNPJ"), 14, frame1);
    // As wide as its 14 digits.
    numCnpj_->setFixedWidth(numCnpj_->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")) + 20);
    // Option 0 of both exact/partial pairs means an exact comparison in criteria().
    optCnpj_ = options(QStringLiteral("OptCNPJ"), exactCaptions(), frame1);
    {
        auto* l = new QVBoxLayout(frame1);
        l->addWidget(numCnpj_);
        l->addLayout(optionRow(optCnpj_, true));
        l->addStretch(1);
    }

    auto* frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("Procurador"), area);
    nomeProcurador_ = box(QStringLiteral("NomeProcurador"), 100, frame4);
    // No wider at its least than lets the screen open whole on a screen 1024
    // pixels wide; it takes whatever width the window has beyond that.
    nomeProcurador_->setMinimumWidth(200);
    // Here OptLocation is the exact/partial choice for the attorney name, using the same captions
    // as the tax id pair.
    optLocation_ = options(QStringLiteral("OptLocation"), exactCaptions(), frame4);
    {
        auto* l = new QVBoxLayout(frame4);
        l->addWidget(nomeProcurador_);
        l->addLayout(optionRow(optLocation_, true));
        l->addStretch(1);
    }

    auto* issue = new QVBoxLayout;
    issue->addSpacing(8);
    issue->addWidget(issueLbl);
    issue->addWidget(numRevista_);
    issue->addStretch(1);

    auto* l = new QHBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(issue);
    l->addSpacing(8);
    l->addWidget(frame3);
    l->addWidget(frame2);
    l->addWidget(frame1);
    // Stretch factor 1 gives the attorney frame all the width beyond the other groups' needs.
    l->addWidget(frame4, 1);

    checks_ = new BoxChecks(this);
    checks_->add(numRevista_, [this] { return NumRevista_Validate(); });
    for (int i = 1; i <= 3; ++i) checks_->add(desp_[i - 1], [this, i] { return Desp_Validate(i); });
    for (int i = 1; i <= 3; ++i) checks_->add(ncl_[i - 1], [this, i] { return NCL_Validate(i); });
    // The attorney box gets no focus-leave check, so its text is judged only when the search is
    // built.
    checks_->add(numCnpj_, [this] { return NumCNPJ_Validate(); });

    numRevista_->setFocus();
}

frmPesquisaRevista::~frmPesquisaRevista() = default;

// The three dispatch and class boxes fill indexes 0 to 2 of their arrays in order; both comparison
// modes come from option 0 being checked.
Criteria frmPesquisaRevista::criteria() const
{
    Criteria c;
    c.numRevista = value(numRevista_);
    for (int i = 0; i < 3; ++i) {
        c.desp[i] = value(desp_[i]);
        c.ncl[i] = value(ncl_[i]);
    }
    c.afinidade = afinidade_->isChecked();
    c.numCnpj = value(numCnpj_);
    c.cnpjExact = checkedIndex(optCnpj_) == 0;
    c.nomeProcurador = value(nomeProcurador_);
    c.attorneyExact = checkedIndex(optLocation_) == 0;
    return c;
}

// Returns true when r holds no refusal. Otherwise it shows the message, focuses the named box and
// returns false. Dispatch and class indexes go through the 1-based accessors.
bool frmPesquisaRevista::refuse(const Refusal& r)
{
    if (!r) return true;
    MsgBox(r.message, r.icon, kTitle);
    switch (r.box) {
    case Box::NumRevista: numRevista_->setFocus(); break;
    case Box::Desp: Desp(r.index)->setFocus(); break;
    case Box::NCL: NCL(r.index)->setFocus(); break;
    case Box::NumCNPJ: numCnpj_->setFocus(); break;
    case Box::NomeProcurador: nomeProcurador_->setFocus(); break;
    case Box::None: break;
    }
    return false;
}

bool frmPesquisaRevista::NumRevista_Validate() { return refuse(CheckNumRevista(criteria())); }

bool frmPesquisaRevista::Desp_Validate(int index)
{
    QLineEdit* e = Desp(index);
    // Upper-cased in the box before the snapshot, so the check and a later search see the same
    // code.
    e->setText(searchchecks::UpperCase(e->text()));
    return refuse(CheckDesp(criteria(), index));
}

bool frmPesquisaRevista::NCL_Validate(int index) { return refuse(CheckNcl(criteria(), index)); }

bool frmPesquisaRevista::NumCNPJ_Validate() { return refuse(CheckNumCnpj(criteria())); }

void frmPesquisaRevista::Pesquisar_Click()
{
    const Criteria c = criteria();
    // The issue is required; then the boxes are checked again, as leaving
    // them would have done. Neither touches the status line.
    if (c.numRevista.isEmpty()) {
        // The screen returns here whatever refuse() reports; the refusal is built on the spot with
        // the issue box as its target.
        refuse(Refusal{kIssueRequired, vb::Critical, Box::NumRevista});
        return;
    }
    if (!refuse(CheckBoxes(c))) return;
    TotProcLbl()->setText(resultgrid::kStatusZero);
    const Outcome o = BuildSearch(c);
    if (!refuse(o.refusal)) return;
    // Unlike the other search screens here, the export and print titles are built by separate
    // functions.
    const PageTitles titles{ExportTitle(c, o.search.despText, o.search.nclText),
                            PrintTitle(c, o.search.despText, o.search.nclText)};
    // DespText and NclText change only when the first page succeeds.
    if (runFirstPage(o.search.whereClause, kSelectList, titles)) {
        DespText = o.search.despText;
        NclText = o.search.nclText;
    }
}
