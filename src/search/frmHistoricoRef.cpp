/*
 * Shows, for one process number, the dispatches of other processes that referenced it, in a
 * read-only grid fed by the Historico data control. The constructor builds the title row, the
 * grid, the hint and the Sair button, then Form_Load gives the data control its connection. Each
 * time the program shows the dialog, Form_Activate is queued. It builds the query from the number
 * in Numero_Processo, refreshes the data control and then the model. The caller must therefore set
 * Numero_Processo's text before showing the dialog. A double click on the Complemento column opens
 * that cell's whole text.
 */
#include "frmHistoricoRef.h"

#include "ProcessNumber.h"
#include "shell/DBSpecifics.h"
#include "shell/OnScreen.h"
#include "shell/RecordsetModel.h"
#include "shell/Ui.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The key is appended as given after "rf.refproc =", so it must already be in the form
// ProcessNumber::ProcessKey produces. Rows come newest issue first, and by descending codigo
// within an issue.
QString HistoricoRef::ReferencesSql(const QString& key)
{
    return QStringLiteral(
               "Select r.processo, cast(calc_cd(r.processo) as char(9)) Procdv, r.rpi revista, r.despacho as desp, "
               "r.codserv, (select rdata from Revistas rev where rev.revista=r.rpi) datarpi, r.complemento from "
               "RevProcRef rf inner join Revprocs r on r.codigo=rf.codigo where rf.refproc =")
        + key + QStringLiteral(" order by r.rpi desc, r.codigo desc");
}

frmHistoricoRef::frmHistoricoRef()
{
    setObjectName(QStringLiteral("frmHistóricoRef"));
    setWindowTitle(kWindowTitle);
    resize(860, 480);
    onscreen::KeepOnScreen(this);

    auto* top = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Processos com despachos que referenciaram o Processo "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Numero_Processo = new QLabel(QStringLiteral("numproc"), this);
    Numero_Processo->setObjectName(QStringLiteral("Número_Processo"));
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    Label1->setFont(big);
    Numero_Processo->setFont(big);
    titleRow->addWidget(Label1);
    titleRow->addWidget(Numero_Processo);
    titleRow->addStretch();
    top->addLayout(titleRow);

    model = new RecordsetModel(this);
    model->setColumns({
        {QStringLiteral("Processo"), QStringLiteral("procdv"), {}},
        {QStringLiteral("Data"), QStringLiteral("datarpi"), {}},
        {QStringLiteral("RPI"), QStringLiteral("revista"), {}},
        {QStringLiteral("Desp"), QStringLiteral("desp"), {}},
        {QStringLiteral("CodServ"), QStringLiteral("codserv"), {}},
        {QStringLiteral("Complemento"), QStringLiteral("complemento"), {}},
    });
    // The model only points at the recordset, so it shows new rows only after model->refresh() is
    // called.
    model->setRecordset(&Historico.recordset());
    // Only five widths are given, for Processo through CodServ; Complemento, the sixth column,
    // gets none from this list.
    GridHistorico = ReadOnlyGrid(this, QStringLiteral("GridHistórico"), model, {90, 80, 55, 60, 80});
    top->addWidget(GridHistorico, 1);

    Label2 = new QLabel(
        QStringLiteral("Dê um duplo clique na coluna \"Complemento\" para ler o complemento inteiro do despacho"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    top->addWidget(Label2);

    auto* buttons = new QHBoxLayout;
    Sair = new QPushButton(QStringLiteral("Sair"), this);
    Sair->setObjectName(QStringLiteral("Sair"));
    Sair->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Sair);
    top->addLayout(buttons);

    connect(GridHistorico, &QTableView::doubleClicked, this, [this] { GridHistorico_DblClick(); });
    connect(Sair, &QPushButton::clicked, this, [this] { Sair_Click(); });

    // Form_Load runs at the end of construction, so the connection is set before any showEvent can
    // queue a refresh.
    Form_Load();
}

void frmHistoricoRef::Form_Load()
{
    Historico.CommandType = DataControl::Text;
    Historico.ConnectionString = BuildConnectionString();
    Historico.CursorLocation = CursorLoc;
}

void frmHistoricoRef::Form_Activate()
{
    // Until a caller sets the label, its text is the placeholder "numproc", and the query would be
    // built from that.
    Historico.RecordSource = HistoricoRef::ReferencesSql(ProcessNumber::ProcessKey(Numero_Processo->text()));
    try {
        Historico.Refresh();
    } catch (const DbError& e) {
        // The model is refreshed on the failure path too, so the grid matches whatever the
        // recordset holds after the failed refresh.
        model->refresh();
        MsgBox(QStringLiteral("Erro no banco de dados ao ler as referências do processo ") + Numero_Processo->text()
                   + QStringLiteral(":\n") + e.message(),
               vb::Critical, QStringLiteral("Histórico do Processo"));
        return;
    }
    model->refresh();
}

void frmHistoricoRef::GridHistorico_DblClick()
{
    const QModelIndex at = GridHistorico->currentIndex();
    // Column 5 is Complemento, the sixth entry in setColumns. The grid's current index is used
    // rather than the clicked one, and any other column or no current cell does nothing.
    if (!at.isValid() || at.column() != 5) return;
    ShowCellText(GridHistorico, *model, at, QStringLiteral("Texto completo do complemento"));
}

void frmHistoricoRef::Sair_Click() { closeAndUnload(); }

void frmHistoricoRef::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Queued, the query runs after the show event has finished rather than inside it.
    if (!e->spontaneous())  // shown by the program, not restored by the window system
        QMetaObject::invokeMethod(this, &frmHistoricoRef::Form_Activate, Qt::QueuedConnection);
}

