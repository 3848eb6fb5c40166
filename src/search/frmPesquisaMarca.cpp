/*
 * Searches by mark text, compared by one of four keys at a chosen position. The search can be
 * narrowed by up to five classes, the old classification, a holder tax id and a journal issue. The
 * constructor lays these controls out and registers focus-leave checks with BoxChecks. Every check
 * reads a fresh criteria() snapshot of all controls and passes it to a marksearch check. refuse()
 * turns the result into a message box and moves the focus to the box at fault. Pesquisar_Click
 * repeats the box checks, resets the status line, builds the search and runs its first page.
 */
#include "frmPesquisaMarca.h"

#include "shell/BoxChecks.h"
#include "CriteriaControls.h"
#include "shell/Ui.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace criteriacontrols;
using namespace marksearch;

namespace {

SearchScreen::Config screenConfig()
{
    SearchScreen::Config c;
    c.objectName = QStringLiteral("frmPesquisaMarca");
    c.heading = kTitle;
    c.title = kTitle;
    return c;
}

}  // namespace

frmPesquisaMarca::frmPesquisaMarca(QWidget* parent) : SearchScreen(screenConfig(), parent)
{
    QWidget* area = criteriaArea();

    const CaptionedBox markBox =
        boldBox(QStringLiteral("Marca"), QStringLiteral("Marca :"), QStringLiteral("NomeMarca"),
                conditions::kMarkLength, area);
    QLabel* marcaLbl = markBox.caption;
    nomeMarca_ = markBox.box;
    nomeMarca_->setMinimumWidth(420);
    nomeMarca_->setMaximumWidth(640);

    auto* frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Opções da Pesquisa"), area);
    optFonetica_ = options(QStringLiteral("OPtFonetica"),
                           {QStringLiteral("Normal"), QStringLiteral("Limpa"), QStringLiteral("Fonética 1"),
                            QStringLiteral("Fonética 2")},
                           frame3);
    // The position options come from locationCaptions(), with the same checked-index rule as the
    // key options in criteria().
    optLocation_ = options(QStringLiteral("OptLocation"), locationCaptions(), frame3);
    {
        auto* l = new QHBoxLayout(frame3);
        auto* keys = new QVBoxLayout;
        for (QRadioButton* b : optFonetica_) keys->addWidget(b);
        auto* locs = new QVBoxLayout;
        for (QRadioButton* b : optLocation_) locs->addWidget(b);
        l->addLayout(keys);
        l->addSpacing(24);
        l->addLayout(locs);
    }

    auto* frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("NCL"), area);
    // The class boxes before the check box below them, also for Tab.
    ncl_ = boxes(QStringLiteral("NCL"), 5, 2, 40, frame2);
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
    }

    auto* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("CNPJ, CPF ou # INPI"), area);
    numCnpj_ = box(QStringLiteral("NumCNPJ"), 14, frame1);
    numCnpj_->setMinimumWidth(150);
    optCnpj_ = options(QStringLiteral("OptCNPJ"), exactCaptions(), frame1);
    {
        auto* l = new QVBoxLayout(frame1);
        l->addWidget(numCnpj_);
        l->addLayout(optionRow(optCnpj_, false));
    }

    auto* frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("RPI"), area);
    rpi_ = box(QStringLiteral("RPI"), 4, frame6);
    rpi_->setFixedWidth(70);
    {
        auto* l = new QVBoxLayout(frame6);
        l->addWidget(rpi_);
        l->addStretch(1);
    }

    auto* markRow = new QHBoxLayout;
    markRow->addWidget(marcaLbl);
    markRow->addWidget(nomeMarca_, 1);
    markRow->addStretch(1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(frame3);
    frames->addWidget(frame2);
    frames->addWidget(frame1);
    frames->addWidget(frame6);
    frames->addStretch(1);
    auto* l = new QVBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(markRow);
    l->addLayout(frames);

    checks_ = new BoxChecks(this);
    // i is captured by value, so each class box checks its own 1-based index, matching the NCL(i)
    // accessor rather than the 0-based ncl_ vector.
    for (int i = 1; i <= 5; ++i) checks_->add(ncl_[i - 1], [this, i] { return NCL_Validate(i); });
    checks_->add(numCnpj_, [this] { return NumCNPJ_Validate(); });
    checks_->add(rpi_, [this] { return RPI_Validate(); });

    // After the mark box, Tab goes to the first key option before the other frames.
    setTabOrder(nomeMarca_, optFonetica_[0]);
    nomeMarca_->setFocus();
}

frmPesquisaMarca::~frmPesquisaMarca() = default;

// key and location are the indexes of the checked options. The class boxes fill ncl[0] to ncl[4],
// in order.
Criteria frmPesquisaMarca::criteria() const
{
    Criteria c;
    c.nomeMarca = value(nomeMarca_);
    c.key = checkedIndex(optFonetica_);
    c.location = checkedIndex(optLocation_);
    for (int i = 0; i < 5; ++i) c.ncl[i] = value(ncl_[i]);
    c.afinidade = afinidade_->isChecked();
    c.numCnpj = value(numCnpj_);
    c.cnpjExact = checkedIndex(optCnpj_) == 0;
    c.rpi = value(rpi_);
    return c;
}

// Returns true when r holds no refusal. Otherwise it shows the message with r's icon, focuses the
// named box and returns false. For classes, r.index goes through NCL(i), so it must run from 1 to
// 5.
bool frmPesquisaMarca::refuse(const Refusal& r)
{
    if (!r) return true;
    MsgBox(r.message, r.icon, kTitle);
    switch (r.box) {
    case Box::NomeMarca: nomeMarca_->setFocus(); break;
    case Box::NCL: NCL(r.index)->setFocus(); break;
    case Box::NumCNPJ: numCnpj_->setFocus(); break;
    case Box::RPI: rpi_->setFocus(); break;
    case Box::None: break;
    }
    return false;
}

bool frmPesquisaMarca::NCL_Validate(int index) { return refuse(CheckNcl(criteria(), index)); }

bool frmPesquisaMarca::NumCNPJ_Validate() { return refuse(CheckNumCnpj(criteria())); }

bool frmPesquisaMarca::RPI_Validate() { return refuse(CheckRpi(criteria())); }

void frmPesquisaMarca::Pesquisar_Click()
{
    const Criteria c = criteria();
    // The boxes are checked again, as leaving them would have done.
    if (!refuse(CheckBoxes(c))) return;
    TotProcLbl()->setText(resultgrid::kStatusZero);
    const Outcome o = BuildSearch(c);
    if (!refuse(o.refusal)) return;
    // When the search needs the issue, the select list that joins it is used; otherwise the plain
    // list.
    const QString list = o.search.issueJoin ? resultgrid::kIssueJoinSelectList : resultgrid::kPlainSelectList;
    const QString title = ExportTitle(c, o.search.nclText);
    // NclText changes only when the first page succeeds, so a failed search keeps the previous
    // search's classes.
    if (runFirstPage(o.search.whereClause, list, {title, title})) NclText = o.search.nclText;
}
