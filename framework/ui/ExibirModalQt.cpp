// The desktop program's modal presenter: process window, or the entity/browse form in an OK/Cancel dialog.
#include "framework/ui/ExibirModalQt.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Registry.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmProcesso.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace
{

void Dimensionar(QWidget &janela, int largura, int altura)
{
    if (largura > 0 && altura > 0)
        janela.resize(largura, altura);
}

bool Mostrar(QPointer<QWidget> principal, TnComponent &objeto, int largura, int altura)
{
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
