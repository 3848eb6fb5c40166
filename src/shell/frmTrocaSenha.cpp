/*
 * Changes the administrator password kept in controle6 of the Controle row with codigo 1, and
 * shows the dialog for it. TrocaSenha does every check and the write and returns a
 * TrocaSenhaResult (message, its style, the box to focus, whether it changed) without showing
 * anything, so frmTrocaSenha::SelecFile_Click only shows the message and moves the focus. The
 * checks run in a fixed order (current password, new password, its confirmation) and each one
 * stops at the first refusal. The read and the write share one transaction, and any DbError
 * becomes a Critical result. The dialog's three boxes are one-line password boxes that select
 * their text whenever they get the focus.
 */
#include "frmTrocaSenha.h"

#include "Db.h"
#include "DialogFrame.h"
#include "OneLineBox.h"
#include "Password.h"
#include "Ui.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kSenhaInvalida = QStringLiteral("    Senha Inválida ! ");
const QString kSemControle =
    QStringLiteral("Senha do administrador não encontrada: a tabela Controle não tem o registro 1 !");

// A refusal keeps the default style and names the box to correct.
TrocaSenhaResult refuse(const QString& message, SenhaBox focus)
{
    TrocaSenhaResult r;
    r.message = message;
    r.focus = focus;
    return r;
}

// A failure is Critical and leaves the focus field as constructed.
TrocaSenhaResult failure(const QString& message)
{
    TrocaSenhaResult r;
    r.message = message;
    r.style = vb::Critical;
    return r;
}

QString sqlErrorText(const QSqlError& e)
{
    // The server's own text is preferred; when it is blank, Qt's combined text is used instead.
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// Stores the scrambled password as a bound value, so apostrophes and control
// characters arrive intact. Returns the number of rows written.
int storePassword(DbConnection& db, const QString& scrambled)
{
    // Thrown as DbError so that TrocaSenha's catch turns it into a Critical result.
    if (!db.isOpen()) throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    const QString sql = QStringLiteral("UPDATE Controle SET controle6=? Where codigo = 1");
    QSqlQuery q(db.database());
    if (!q.prepare(sql)) db.fail(sqlErrorText(q.lastError()), sql);
    q.addBindValue(scrambled);
    if (!q.exec()) db.fail(sqlErrorText(q.lastError()), sql);
    // Read before finish(); 0 means there was no row with codigo 1, which TrocaSenha reports as
    // kSemControle.
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

}  // namespace

TrocaSenhaResult TrocaSenha(const QString& senhaAtual, const QString& novaSenha, const QString& novaSenha1,
                            DbConnection& db)
{
    try {
        // One short transaction around the read and the write: it reads the
        // password as stored now (not as an earlier prepared read saw it),
        // and it lets go of every prepared read when it ends, so the next
        // check of the password sees the new one.
        DbTransaction transaction(db);
        const Recordset rs = db.query(QStringLiteral("select controle6 from Controle where codigo=1"));

        // An empty current password is refused even when the stored one is Null.
        if (senhaAtual.isEmpty()) return refuse(kSenhaInvalida, SenhaBox::SenhaAtual);
        if (rs.recordCount() == 0) return failure(kSemControle);
        const QVariant stored = rs.at(0, QStringLiteral("controle6"));
        const std::optional<QString> atual = ScramblePassword(senhaAtual);
        // A password ScramblePassword gives no result for is refused like a wrong one.
        if (!atual) return refuse(kSenhaInvalida, SenhaBox::SenhaAtual);
        // A password never set (Null) lets any current password through.
        if (!stored.isNull() && *atual != stored.toString()) return refuse(kSenhaInvalida, SenhaBox::SenhaAtual);

        if (novaSenha.isEmpty()) return refuse(QStringLiteral("Digite nova senha ! "), SenhaBox::NovaSenha);
        // The length is checked on TrimBlanks's result, not on what was typed, and that same
        // result is what is compared and stored.
        const QString nova = TrimBlanks(novaSenha);
        if (nova.size() < 6)
            return refuse(QStringLiteral(" Senha tem que ter um mínimo de 6 caracteres ! "), SenhaBox::NovaSenha);
        if (novaSenha1.isEmpty())
            return refuse(QStringLiteral("Repita digitação da nova senha ! "), SenhaBox::NovaSenha1);
        // Both entries go through TrimBlanks before comparing, so they only have to match after
        // it.
        if (nova != TrimBlanks(novaSenha1))
            return refuse(QStringLiteral("Nova Senha digitada incorretamente ! "), SenhaBox::NovaSenha1);
        const std::optional<QString> scrambled = ScramblePassword(nova);
        if (!scrambled) return refuse(kSenhaInvalida, SenhaBox::NovaSenha);

        // Returning here leaves commit() uncalled, so nothing is committed when no row was
        // written.
        if (storePassword(db, *scrambled) == 0) return failure(kSemControle);
        transaction.commit();
        TrocaSenhaResult r;
        r.changed = true;
        r.message = QStringLiteral("Senha Alterada com Sucesso ! ");
        return r;
    } catch (const DbError& e) {
        // Covers the transaction, the read and the write alike; the caller still gets a message to
        // show.
        return failure(QStringLiteral("Erro no banco de dados:\n") + e.message());
    }
}

// ------------------------------------------------------------------ screen

namespace {

// The echo mode is set later in the constructor; the paste filter reads it at paste time, so
// pastes into these boxes still keep their blanks.
QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(180);
    OneLineBox(e);
    return e;
}

}  // namespace

frmTrocaSenha::frmTrocaSenha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTrocaSenha"));
    // The dialog is deleted when it closes, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kWindowTitle);
    setModal(true);

    auto* outer = DialogColumn(this, 14);
    AddDialogHeading(this, outer, QStringLiteral("Troca de Senha"), 18);

    auto* shape2 = new QFrame(this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(shape2);
    grid->setContentsMargins(24, 18, 24, 18);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    SenhaAtual_ = passwordBox(shape2, "SenhaAtual");
    NovaSenha_ = passwordBox(shape2, "NovaSenha");
    // With a maximum length set, a paste that would go past 10 characters is refused with
    // TooLongMessage instead of being cut; SenhaAtual keeps QLineEdit's default maximum.
    NovaSenha_->setMaxLength(10);
    NovaSenha1_ = passwordBox(shape2, "NovaSenha1");
    NovaSenha1_->setMaxLength(10);  // the same password, so the same limit
    const struct {
        const char* name;
        const char* text;
        QLineEdit* box;
    } rows[] = {{"Label2", "Senha Atual :", SenhaAtual_},
                {"Label3", "Nova Senha :", NovaSenha_},
                {"Label4", "Confirmar Nova Senha :", NovaSenha1_}};
    int r = 0;
    for (const auto& row : rows) {
        auto* l = NamedLabel(shape2, row.name, QString::fromUtf8(row.text));
        l->setBuddy(row.box);
        grid->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(row.box, r, 1);
        ++r;
    }
    outer->addWidget(shape2);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = DialogButton(this, "SelecFile", QStringLiteral("OK"), true);
    // OK runs the whole check and write; Enter reaches it as the default button unless Sair has
    // the focus.
    connect(ok, &QPushButton::clicked, this, &frmTrocaSenha::SelecFile_Click);
    buttons->addWidget(ok);
    auto* sair = DialogButton(this, "Cancelar", QStringLiteral("Sair"), false);
    // Enter on the focused Sair leaves, as its click does; it never changes
    // the password through the default OK.
    sair->setAutoDefault(true);
    connect(sair, &QPushButton::clicked, this, &frmTrocaSenha::Cancelar_Click);
    buttons->addWidget(sair);
    outer->addLayout(buttons);

    // Form_Load
    for (QLineEdit* e : {SenhaAtual_, NovaSenha_, NovaSenha1_}) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
        // Routes each box's FocusIn to eventFilter so the text gets selected.
        e->installEventFilter(this);
    }
    SenhaAtual_->setFocus();
    // Fixed to the size its finished layout asks for, so this comes after every widget has been
    // added.
    setFixedSize(sizeHint());
}

bool frmTrocaSenha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Tab or a programmatic focus selects the whole text here, so typing replaces it.
        if (watched == SenhaAtual_) SenhaAtual_GotFocus();
        else if (watched == NovaSenha_) NovaSenha_GotFocus();
        else if (watched == NovaSenha1_) NovaSenha1_GotFocus();
        // A click places the cursor after the focus arrives: select again then.
        if (auto* e = qobject_cast<QLineEdit*>(watched);
            e && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, e, &QLineEdit::selectAll);
    }
    // The event is only observed, never consumed, so the box still handles its own focus.
    return QDialog::eventFilter(watched, event);
}

void frmTrocaSenha::SenhaAtual_GotFocus() { SenhaAtual_->selectAll(); }
void frmTrocaSenha::NovaSenha_GotFocus() { NovaSenha_->selectAll(); }
void frmTrocaSenha::NovaSenha1_GotFocus() { NovaSenha1_->selectAll(); }

QLineEdit* frmTrocaSenha::box(SenhaBox b) const
{
    switch (b) {
    case SenhaBox::SenhaAtual: return SenhaAtual_;
    case SenhaBox::NovaSenha: return NovaSenha_;
    case SenhaBox::NovaSenha1: return NovaSenha1_;
    // None maps to nullptr, so SelecFile_Click moves no focus.
    case SenhaBox::None: break;
    }
    return nullptr;
}

void frmTrocaSenha::SelecFile_Click()
{
    const TrocaSenhaResult r =
        TrocaSenha(SenhaAtual_->text(), NovaSenha_->text(), NovaSenha1_->text(), DbConnection::instance());
    // Shown for every outcome, success included; the dialog stays open afterwards.
    MsgBox(r.message, r.style);
    if (QLineEdit* e = box(r.focus)) {
        // Focus goes to the box the result names, its text selected so retyping replaces it.
        e->setFocus();
        e->selectAll();
    }
}

// Closing also deletes the dialog, because of WA_DeleteOnClose.
void frmTrocaSenha::Cancelar_Click() { close(); }
