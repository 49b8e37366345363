// The selection dialog of the desktop program.
#include "framework/ui/FrmSelecao.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/Editores.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHash>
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

bool ehData(TnFieldType tipo)
{
    return tipo == TnFieldType::Date;
}

// The user's last confirmed selection, kept with the last values of the process windows.
QString arquivoUltimos()
{
    return QStringLiteral("ultimos-%1.npr").arg(nDMConexao().CodigoUsuario());
}
const QString kSecao = QStringLiteral("Selecao");

QHash<QString, QString> ultimaSelecao()
{
    QHash<QString, QString> valores;
    try {
        for (const auto &[nome, texto] : TnpqPowerParam::LerSecaoArquivo(arquivoUltimos(), kSecao))
            valores.insert(nome.toLower(), texto);
    } catch (const EnException &) {
        // a damaged file proposes nothing
    }
    return valores;
}

void lembrarSelecao(const QList<TnSelecaoForm::TnCampo> &campos)
{
    try {
        TnpqPowerParam painel;
        for (const TnSelecaoForm::TnCampo &c : campos) {
            painel.Add({.Alias = c.nome});
            painel.Param(c.nome).SetAsString(c.texto);
        }
        painel.SaveParamToFile(arquivoUltimos(), kSecao);
    } catch (const EnException &) {
        // not remembering never stops the work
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
    // What is not chosen yet is proposed from the user's last selection (the office and the period).
    const QHash<QString, QString> ultima = ultimaSelecao();
    for (const TnSelecaoForm::TnCampo &c : form.Campos()) {
        auto *ed = new QLineEdit(c.texto.trimmed().isEmpty() ? ultima.value(c.nome.toLower()) : c.texto, this);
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
    for (int i = 0; i < FEditores.size(); ++i) {
        // Dates are taken with or without their slashes, as record forms take them.
        const QString texto = FEditores[i]->text().trimmed();
        FForm.Campo(i).texto = ehData(FForm.Campos()[i].tipo) ? nEditores::NormalizarData(texto) : texto;
    }
    // The office must exist.
    for (int i = 0; i < FEditores.size(); ++i) {
        const TnSelecaoForm::TnCampo &c = FForm.Campos()[i];
        if (c.nome.compare(QLatin1String("CodigoEscrit"), Qt::CaseInsensitive) != 0 || c.texto.isEmpty())
            continue;
        bool numero = false;
        const int codigo = c.texto.toInt(&numero);
        bool existe = true;
        try {
            existe = numero && nDMSQLDataSet::PegarTemRegistro(QStringLiteral("ESCRITORIO"),
                                                               QStringLiteral("CODIGOESCRIT = ?"), {codigo});
        } catch (const EnException &) {
            // a program without offices has nothing to check
        }
        if (!existe) {
            FRecusa->setText(
                QStringLiteral("Escritório %1 não cadastrado (Cadastros > Empresas > Escritórios).").arg(c.texto));
            FRecusa->show();
            FEditores[i]->setFocus();
            FEditores[i]->selectAll();
            return false;
        }
    }
    if (!FForm.Fechar(TnSelecaoForm::mrOk)) {
        FRecusa->setText(FForm.Mensagem());
        FRecusa->setVisible(!FForm.Mensagem().isEmpty());
        if (QLineEdit *ed = FEditores.value(FForm.CampoFocado())) {
            ed->setFocus();
            ed->selectAll();
        }
        return false;
    }
    lembrarSelecao(FForm.Campos());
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
