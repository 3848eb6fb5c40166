/*
 * Builds the screen shared by the name searches from a NameSearchKind: a bold, captioned name box
 * and a frame of location options, laid out in the area the base SearchScreen provides.
 * Pesquisar_Click passes the trimmed name and the chosen location to namesearch::BuildSearch. It
 * then either shows the refusal or runs the first page with the kind's select list and both
 * titles.
 */
#include "NameSearchScreen.h"

#include "CriteriaControls.h"
#include "shell/Ui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace criteriacontrols;
using namespace namesearch;

namespace {

// Copies the kind's texts into the base configuration, which the constructor needs before the
// SearchScreen base is built.
SearchScreen::Config screenConfig(const NameSearchKind& kind)
{
    SearchScreen::Config c;
    c.objectName = kind.objectName;
    c.heading = kind.heading;
    c.title = kind.title;
    c.emptyNextPageTitle = kind.emptyNextPageTitle;
    return c;
}

}  // namespace

// kind_ holds a reference, so the kind passed in must outlive the screen.
NameSearchScreen::NameSearchScreen(const NameSearchKind& kind, QWidget* parent)
    : SearchScreen(screenConfig(kind), parent), kind_(kind)
{
    QWidget* area = criteriaArea();

    const CaptionedBox main = boldBox(QStringLiteral("txt23"), kind.boxLabel, kind.boxName, kind.boxLength, area);
    QLabel* txt23 = main.caption;
    name_ = main.box;
    name_->setMinimumWidth(480);
    txt23->setBuddy(name_);

    auto* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Tipo de Pesquisa"), area);
    optLocation_ = options(QStringLiteral("OptLocation"), locationCaptions(), frame1);
    optionsAcross(frame1, optLocation_);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(txt23);
    nameRow->addWidget(name_, 1);
    nameRow->addStretch(1);
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(frame1);
    frameRow->addStretch(1);
    auto* l = new QVBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(nameRow);
    l->addLayout(frameRow);

    // Tab goes from the name box to the first location option.
    setTabOrder(name_, optLocation_[0]);
    name_->setFocus();
}

NameSearchScreen::~NameSearchScreen() = default;

// checkedIndex gives 0 when no option is checked.
int NameSearchScreen::location() const { return checkedIndex(optLocation_); }

void NameSearchScreen::Pesquisar_Click()
{
    const QString name = value(name_);
    const Outcome o = BuildSearch(kind_, name, location());
    if (!o.refusal.isEmpty()) {
        // Every refusal is shown as critical, and the focus goes back to the name box.
        MsgBox(o.refusal, vb::Critical, kind_.title);
        name_->setFocus();
        return;
    }
    runFirstPage(o.whereClause, kind_.selectList,
                 {ExportTitle(kind_, name, location()), PrintTitle(kind_, name, location())});
}
