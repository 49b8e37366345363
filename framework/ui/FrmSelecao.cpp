// The selection dialog of the desktop program.
#include "framework/ui/FrmSelecao.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/Editores.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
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

bool ehEscritorio(const QString &nome)
{
    return nome.compare(QLatin1String("CodigoEscrit"), Qt::CaseInsensitive) == 0;
}

// The office's name for the code typed; empty for no number, "(não cadastrado)" for a code no office has.
QString nomeEscritorio(const QString &texto)
{
    bool numero = false;
    const int codigo = texto.trimmed().toInt(&numero);
    if (!numero)
        return QString();
    try {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            QStringLiteral("select coalesce(PF.NOME, E.NOMEESCRIT) from ESCRITORIO E left join PESSOAFINANCEIRO PF "
                           "on PF.CODIGOPESSOAFIN = E.CODIGOESCRIT where E.CODIGOESCRIT = ?"),
            {codigo});
        r->First();
        return r->Eof() ? QStringLiteral("(não cadastrado)") : r->Fields(0)->AsString();
    } catch (const EnException &) {
        return QString(); // a program without offices names none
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
        const QString rotulo = c.obrigatorio ? c.caption + QStringLiteral(" *") : c.caption;
        FEditores.append(ed);
        if (ehEscritorio(c.nome) && !FEscritorio) {
            // The office: typed, or chosen from the offices' list (F2, F3 or the button), its name beside.
            FEscritorio = ed;
            ed->setMaximumWidth(90);
            ed->installEventFilter(this);
            auto *botao = new QToolButton(this);
            botao->setObjectName(c.nome + QStringLiteral("_Escolher"));
            botao->setText(QStringLiteral("..."));
            botao->setToolTip(QStringLiteral("Consulta de Escritórios (F2)"));
            botao->setFocusPolicy(Qt::NoFocus);
            botao->setEnabled(c.podeFocar);
            connect(botao, &QToolButton::clicked, this, [this] { EscolherEscritorio(); });
            FNomeEscritorio = new QLabel(nomeEscritorio(ed->text()), this);
            FNomeEscritorio->setObjectName(c.nome + QStringLiteral("_Nome"));
            FNomeEscritorio->setMinimumWidth(240);
            connect(ed, &QLineEdit::textChanged, this,
                    [this](const QString &texto) { FNomeEscritorio->setText(nomeEscritorio(texto)); });
            auto *linha = new QHBoxLayout;
            linha->addWidget(ed);
            linha->addWidget(botao);
            linha->addWidget(FNomeEscritorio, 1);
            campos->addRow(rotulo, linha);
            continue;
        }
        campos->addRow(rotulo, ed);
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

void TnFrmSelecao::EscolherEscritorio()
{
    if (!FEscritorio || !FEscritorio->isEnabled())
        return;
    try {
        std::unique_ptr<TnDMClientDataSet> lista = nEditores::CriarEntidade(QStringLiteral("TnMobDCEscritorio"));
        if (!lista)
            return;
        lista->nClientDataSetOpen();
        TnClientDataSet *ds = lista->nClientDataSet();
        bool numero = false;
        if (const int atual = FEscritorio->text().trimmed().toInt(&numero); numero)
            ds->Locate(QStringLiteral("CODIGOESCRIT"), QVariantList{atual});
        if (!nEditores::EscolherRegistro(*lista, this) || ds->IsEmpty())
            return;
        FEscritorio->setText(ds->FindField(QStringLiteral("CODIGOESCRIT"))->AsString());
        FEscritorio->setFocus();
        FEscritorio->selectAll();
    } catch (const EnException &e) {
        nEditores::MostrarErro(e.Message(), this);
    }
}

bool TnFrmSelecao::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == FEscritorio && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
            EscolherEscritorio();
            return true;
        }
    }
    return QDialog::eventFilter(obj, event);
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
