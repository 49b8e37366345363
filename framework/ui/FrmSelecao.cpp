// The selection dialog of the desktop program.
#include "framework/ui/FrmSelecao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QString dica(TnFieldType tipo)
{
    switch (tipo) {
    case TnFieldType::Date:
        return QStringLiteral("dd/mm/aaaa");
    case TnFieldType::DateTime:
        return QStringLiteral("dd/mm/aaaa hh:mm:ss");
    case TnFieldType::Time:
        return QStringLiteral("hh:mm:ss");
    default:
        return QString();
    }
}

} // namespace

TnFrmSelecao::TnFrmSelecao(TnSelecaoForm &form, QWidget *parent)
    : QDialog(parent), FForm(form), FRecusa(new QLabel(this))
{
    setWindowTitle(form.Caption());
    setObjectName(QStringLiteral("TnFrmSelecao"));
    auto *lay = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    for (const TnSelecaoForm::TnCampo &c : form.Campos()) {
        auto *ed = new QLineEdit(c.texto, this);
        ed->setObjectName(c.nome);
        ed->setPlaceholderText(dica(c.tipo));
        ed->setEnabled(c.podeFocar);
        // Required fields carry a mark beside their caption.
        campos->addRow(c.obrigatorio ? c.caption + QStringLiteral(" *") : c.caption, ed);
        FEditores.append(ed);
    }
    lay->addLayout(campos);
    FRecusa->setObjectName(QStringLiteral("lblRecusa"));
    FRecusa->setStyleSheet(QStringLiteral("color: #a00000;"));
    FRecusa->setWordWrap(true);
    FRecusa->hide();
    lay->addWidget(FRecusa);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, [this] { Confirmar(); });
    connect(botoes, &QDialogButtonBox::rejected, this, [this] { Cancelar(); });
    lay->addWidget(botoes);
    if (QLineEdit *ed = FEditores.value(form.CampoFocado()))
        ed->setFocus();
}

QLineEdit *TnFrmSelecao::Editor(const QString &nome) const
{
    for (int i = 0; i < FForm.CampoCount() && i < FEditores.size(); ++i)
        if (FForm.Campos()[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return FEditores[i];
    return nullptr;
}

QString TnFrmSelecao::MensagemRecusa() const
{
    return FRecusa->isHidden() ? QString() : FRecusa->text();
}

bool TnFrmSelecao::Confirmar()
{
    for (int i = 0; i < FEditores.size(); ++i)
        FForm.Campo(i).texto = FEditores[i]->text().trimmed();
    if (!FForm.Fechar(TnSelecaoForm::mrOk)) {
        FRecusa->setText(FForm.Mensagem());
        FRecusa->setVisible(!FForm.Mensagem().isEmpty());
        if (QLineEdit *ed = FEditores.value(FForm.CampoFocado())) {
            ed->setFocus();
            ed->selectAll();
        }
        return false;
    }
    done(QDialog::Accepted);
    return true;
}

void TnFrmSelecao::Cancelar()
{
    FForm.Fechar(TnSelecaoForm::mrCancel);
    done(QDialog::Rejected);
}

void TnFrmSelecao::reject()
{
    Cancelar();
}

void TnFrmSelecao::closeEvent(QCloseEvent *event)
{
    if (result() != QDialog::Accepted)
        FForm.Fechar(TnSelecaoForm::mrCancel);
    event->accept();
}

void nInstalarSelecaoQt()
{
    nSetSelecaoDialogo([](TnSelecaoForm &form) {
        TnFrmSelecao dlg(form, QApplication::activeWindow());
        dlg.exec();
    });
}
