// The desktop program's modal presenter: process window, or the entity/browse form in an OK/Cancel dialog.
#include "framework/ui/ExibirModalQt.h"

#include "framework/contracts/FormGrade.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Registry.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmProcesso.h"

#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace
{

void Dimensionar(QWidget &janela, int largura, int altura)
{
    if (largura > 0 && altura > 0)
        janela.resize(largura, altura);
}

QString Texto(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

class TnJanelaGrade : public QDialog
{
  public:
    TnJanelaGrade(IKalvoFormGrade &form, QWidget *parent) : QDialog(parent), FForm(form)
    {
        setWindowTitle(form.Titulo());
        auto *layout = new QVBoxLayout(this);
        FColunas = form.Colunas();
        FTabela = new QTableWidget(this);
        FTabela->setColumnCount(int(FColunas.size()));
        QStringList rotulos;
        for (const QString &c : FColunas)
            rotulos << form.Rotulo(c);
        FTabela->setHorizontalHeaderLabels(rotulos);
        FTabela->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(FTabela);
        FMensagem = new QLabel(this);
        FMensagem->setWordWrap(true);
        layout->addWidget(FMensagem);
        auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        for (const QString &nome : form.NomesBotoes()) {
            QPushButton *b = botoes->addButton(nome, QDialogButtonBox::ActionRole);
            connect(b, &QPushButton::clicked, this, [this, nome] {
                if (!FForm.Pressionar(nome))
                    FMensagem->setText(FForm.UltimaMensagem());
                Recarregar();
            });
        }
        connect(botoes, &QDialogButtonBox::accepted, this, [this] { Fechar(1); });
        connect(botoes, &QDialogButtonBox::rejected, this, [this] { Fechar(2); });
        layout->addWidget(botoes);
        connect(FTabela, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            const QString campo = FColunas.value(item->column());
            if (!FForm.Editar(item->row(), campo, QVariant(item->text())))
                FMensagem->setText(FForm.UltimaMensagem());
            else
                FMensagem->clear();
            Recarregar();
        });
        Recarregar();
    }

    void reject() override { Fechar(2); }

  private:
    void Recarregar()
    {
        const QSignalBlocker bloqueio(FTabela);
        const int linhas = FForm.Linhas();
        FTabela->setRowCount(linhas);
        for (int l = 0; l < linhas; ++l) {
            const int cor = FForm.Cor(l);
            for (int c = 0; c < FColunas.size(); ++c) {
                auto *item = new QTableWidgetItem(Texto(FForm.Valor(l, FColunas[c])));
                if (!FForm.Editavel(FColunas[c]))
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                if (cor != 0)
                    item->setBackground(QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF));
                FTabela->setItem(l, c, item);
            }
        }
    }
    void Fechar(int resultado)
    {
        // The form may refuse to close (its own check): the window stays, with the reason.
        if (FForm.FecharComo(resultado))
            done(resultado == 1 ? QDialog::Accepted : QDialog::Rejected);
        else
            FMensagem->setText(FForm.UltimaMensagem());
    }

    IKalvoFormGrade &FForm;
    QStringList FColunas;
    QTableWidget *FTabela = nullptr;
    QLabel *FMensagem = nullptr;
};

bool Mostrar(QPointer<QWidget> principal, TnComponent &objeto, int largura, int altura)
{
    if (auto *grade = dynamic_cast<IKalvoFormGrade *>(&objeto)) {
        TnJanelaGrade janela(*grade, principal.data());
        Dimensionar(janela, largura, altura);
        return janela.exec() == QDialog::Accepted;
    }
    if (auto *processo = qobject_cast<TnDMPowerParam *>(&objeto)) {
        TnFrmPowerParam frm(*processo, principal.data());
        Dimensionar(frm, largura, altura);
        const int resultado = frm.exec();
        return frm.ExecutouComSucesso() || resultado == QDialog::Accepted;
    }
    QDialog dlg(principal.data());
    dlg.setWindowTitle(objeto.ClassName());
    // The form does not own the object: it stays the caller's.
    std::unique_ptr<QWidget> form(nCriarFormulario(&objeto, &dlg, false));
    if (!form) {
        Ndialogs::nShowMessage(QStringLiteral("O formulário de %1 ainda não está disponível.").arg(objeto.ClassName()));
        return false;
    }
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(form.get());
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(botoes);
    Dimensionar(dlg, largura, altura);
    const bool ok = dlg.exec() == QDialog::Accepted;
    form.reset();
    return ok;
}

} // namespace

void nInstalarExibirModalQt(QWidget *principal)
{
    QPointer<QWidget> p(principal);
    nSetExibirModal([p](TnComponent &objeto, int largura, int altura) { return Mostrar(p, objeto, largura, altura); });
}
