/*
 * Searches the own filings by journal issue, up to three dispatch codes and up to three holder
 * states, on top of the shared SearchScreen. The constructor lays out an issue box, three dispatch
 * boxes and three state combo boxes, and registers focus-leave checks for each with BoxChecks.
 * Each check and Pesquisar_Click take a criteria() snapshot, run an ownfilings check or
 * BuildSearch on it, and pass the result to refuse(). DespText and UfText keep the texts of the
 * last search that ran.
 */
#include "frmPesquisaProprio.h"

#include "shell/BoxChecks.h"
#include "CriteriaControls.h"
#include "SearchChecks.h"
#include "shell/Ui.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ownfilings;
using namespace criteriacontrols;

namespace {

SearchScreen::Config screenConfig()
{
    SearchScreen::Config c;
    c.objectName = QStringLiteral("frmPesquisaProprio");
    c.heading = kHeading;
    // This screen has three distinct titles: kHeading for the heading, kOutcomeTitle as the window
    // title, and kTitle for page moves.
    c.title = kOutcomeTitle;
    c.pageMoveTitle = kTitle;
    return c;
}

}  // namespace

frmPesquisaProprio::frmPesquisaProprio(QWidget* parent) : SearchScreen(screenConfig(), parent)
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
        auto* l = new QHBoxLayout(frame3);
        for (QLineEdit* e : desp_) l->addWidget(e);
    }

    auto* frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Estado (UF)"), area);
    {
        auto* l = new QHBoxLayout(frame2);
        for (int i = 1; i <= 3; ++i) {
            auto* cb = new QComboBox(frame2);
            // All three combo boxes share the object name "UF". They are told apart by their
            // "Index" property, which runs from 1 to 3.
            cb->setObjectName(QStringLiteral("UF"));
            cb->setProperty("Index", i);
            // The leading empty item lets a state be cleared again. Index -1 starts with nothing
            // chosen, so currentText() is empty until the user picks a state.
            cb->addItem(QString());
            cb->addItems(kStates);
            cb->setCurrentIndex(-1);
            cb->setMaxVisibleItems(14);
            cb->setMinimumWidth(70);
            uf_ << cb;
            l->addWidget(cb);
        }
    }

    // The issue box on the line of the boxes inside the frames.
    auto* issue = new QHBoxLayout;
    issue->setContentsMargins(0, 0, 0, 12);
    issue->addWidget(issueLbl);
    issue->addWidget(numRevista_);

    auto* l = new QHBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(issue);
    // Aligned to the bottom, the issue box lines up with the boxes inside the framed groups.
    l->setAlignment(issue, Qt::AlignBottom);
    l->addSpacing(16);
    l->addWidget(frame3);
    l->addWidget(frame2);
    l->addStretch(1);

    checks_ = new BoxChecks(this);
    checks_->add(numRevista_, [this] { return NumRevista_Validate(); });
    for (int i = 1; i <= 3; ++i) checks_->add(desp_[i - 1], [this, i] { return Desp_Validate(i); });
    for (int i = 1; i <= 3; ++i) checks_->add(uf_[i - 1], [this, i] { return UF_Validate(i); });

    numRevista_->setFocus();
}

frmPesquisaProprio::~frmPesquisaProprio() = default;

Criteria frmPesquisaProprio::criteria() const
{
    Criteria c;
    c.numRevista = value(numRevista_);
    for (int i = 0; i < 3; ++i) {
        c.desp[i] = value(desp_[i]);
        c.uf[i] = uf_[i]->currentText();
    }
    return c;
}

bool frmPesquisaProprio::refuse(const Refusal& r)
{
    if (!r) return true;
    MsgBox(r.message, r.icon, kTitle);
    switch (r.box) {
    case Box::NumRevista: numRevista_->setFocus(); break;
    case Box::Desp: Desp(r.index)->setFocus(); break;
    case Box::UF: UF(r.index)->setFocus(); break;
    case Box::None: break;
    }
    return false;
}

bool frmPesquisaProprio::NumRevista_Validate() { return refuse(CheckNumRevista(criteria())); }

// The text is upper-cased in the box itself before the snapshot is taken, so both the check and
// any later search see the upper-cased code.
bool frmPesquisaProprio::Desp_Validate(int index)
{
    QLineEdit* e = Desp(index);
    e->setText(searchchecks::UpperCase(e->text()));
    return refuse(CheckDesp(criteria(), index));
}

bool frmPesquisaProprio::UF_Validate(int index) { return refuse(CheckUf(criteria(), index)); }

void frmPesquisaProprio::Pesquisar_Click()
{
    // The status line is reset before anything is checked.
    TotProcLbl()->setText(resultgrid::kStatusZero);
    const Criteria c = criteria();
    const Outcome o = BuildSearch(c);
    // No CheckBoxes call comes first here; any refusal comes only from BuildSearch's outcome.
    if (!refuse(o.refusal)) return;
    const QString title = ExportTitle(c, o.search.despText, o.search.ufText);
    // The select list comes from the built search. DespText and UfText change only when the first
    // page succeeds.
    if (runFirstPage(o.search.whereClause, o.search.selectList, {title, title})) {
        DespText = o.search.despText;
        UfText = o.search.ufText;
    }
}
