// The desktop program's modal presenter: process window, or the entity/browse form in an OK/Cancel dialog.
#include "framework/ui/ExibirModalQt.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Registry.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/FrmGradeGarvet.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace
{

// Shows a component in a window chosen by its type: a grid form, a process, or any other object
// through its registered form. Mostrar runs the window modally and answers whether it was
// accepted, while MostrarSemEsperar shows it, returns at once and hands back a function that
// removes it. The two installers register these as the program's presenters, holding the main
// window through a QPointer, so that once it is destroyed the windows open without a parent. The
// objects shown stay the caller's and must outlive their windows. A requested size counts only
// when both width and height are positive; otherwise the window keeps its own.
void Dimensionar(QWidget &janela, int largura, int altura)
{
    if (largura > 0 && altura > 0)
        janela.resize(largura, altura);
}

// A process's grid form: its memory table as a declared grid (typed cells reach the form's Editar, the text read
// as the field's type), its buttons above, OK and Cancel below; the form may refuse to close.
class TnJanelaGrade : public QDialog
{
  public:
    // Keeps a reference to the form, which must outlive the window. The button handlers use FGrade
    // and FMensagem, created further down; that works because no click can arrive before the
    // constructor ends.
    TnJanelaGrade(TnFrmGradeGarvet &form, QWidget *parent) : QDialog(parent), FForm(form)
    {
        setWindowTitle(form.Titulo());
        auto *layout = new QVBoxLayout(this);
        auto *barra = new QHBoxLayout;
        for (const QString &nome : form.NomesBotoes()) {
            auto *b = new QPushButton(nome, this);
            // The grid is reloaded whether or not the press succeeded, as the form may have
            // changed its table before refusing.
            connect(b, &QPushButton::clicked, this, [this, nome] {
                if (!FForm.Pressionar(nome))
                    FMensagem->setText(FForm.UltimaMensagem());
                FGrade->Recarregar();
            });
            barra->addWidget(b);
        }
        barra->addStretch(1);
        layout->addLayout(barra);
        TnClientDataSet &tabela = form.kbmMemTable();
        TnpqGradeDef def{.Nome = QStringLiteral("grdFormulario"), .DataSet = &tabela, .Colunas = form.Colunas()};
        for (const QString &c : def.Colunas)
            if (form.Editavel(c))
                def.Editaveis << c;
        // Text that cannot be read as the field's type never reaches the form. Both refusals leave
        // as EnField naming the column, so the last message is cleared only after a value was
        // accepted.
        def.OnAlterarCelula = [this](int linha, const QString &campo, const QString &texto) {
            TnClientDataSet &t = FForm.kbmMemTable();
            bool ok = true;
            const QVariant valor = TnParam::LerTexto(texto, t.FieldByName(campo)->DataType(), &ok);
            if (!ok)
                throw EnField(campo, QStringLiteral("Valor inválido: %1").arg(texto));
            if (!FForm.Editar(linha, campo, valor))
                throw EnField(campo, FForm.UltimaMensagem());
            FMensagem->clear();
        };
        def.CorLinha = [this](int linha) { return FForm.Cor(linha); };
        FGrade = new TnGradeProcesso(FForm.Processo(), def, this);
        FGrade->setVisible(form.Visivel());
        layout->addWidget(FGrade, 1);
        FMensagem = new QLabel(this);
        FMensagem->setObjectName(QStringLiteral("nMensagem"));
        FMensagem->setWordWrap(true);
        layout->addWidget(FMensagem);
        auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // Both buttons go through Fechar instead of accept() and reject(), so that the form is
        // asked before the window closes.
        connect(botoes, &QDialogButtonBox::accepted, this, [this] { Fechar(TnFrmGradeGarvet::mrOk); });
        connect(botoes, &QDialogButtonBox::rejected, this, [this] { Fechar(TnFrmGradeGarvet::mrCancel); });
        layout->addWidget(botoes);
    }

    // QDialog calls this for Esc and for the window's close button, so those ways out ask the form
    // too.
    void reject() override { Fechar(TnFrmGradeGarvet::mrCancel); }

  private:
    // Cancelling can be refused just like OK. The window is closed with done(), because calling
    // reject() from here would come back to this method without end.
    void Fechar(int resultado)
    {
        // A cell being typed is taken first; the form may refuse to close (its own check): the window stays.
        if (QWidget *foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
            foco->clearFocus();
        if (FForm.FecharComo(resultado))
            done(resultado == TnFrmGradeGarvet::mrOk ? QDialog::Accepted : QDialog::Rejected);
        else
            FMensagem->setText(FForm.UltimaMensagem());
        // Runs after a refusal and after a close alike; done() only hides the window, so the grid
        // still exists.
        FGrade->Recarregar();
    }

    TnFrmGradeGarvet &FForm;
    TnGradeProcesso *FGrade = nullptr;
    QLabel *FMensagem = nullptr;
};

bool Mostrar(QPointer<QWidget> principal, TnComponent &objeto, int largura, int altura)
{
    if (auto *grade = qobject_cast<TnFrmGradeGarvet *>(&objeto)) {
        TnJanelaGrade janela(*grade, principal.data());
        Dimensionar(janela, largura, altura);
        return janela.exec() == QDialog::Accepted;
    }
    if (auto *processo = qobject_cast<TnDMPowerParam *>(&objeto)) {
        // The window has a parent but is owned here, so it is gone when this function returns.
        const std::unique_ptr<TnFrmPowerParam> frm(nCriarJanelaProcesso(*processo, principal.data()));
        Dimensionar(*frm, largura, altura);
        const int resultado = frm->exec();
        // A process that ran successfully counts as accepted even when its window was then closed
        // by another way than OK.
        return frm->ExecutouComSucesso() || resultado == QDialog::Accepted;
    }
    QDialog dlg(principal.data());
    dlg.setWindowTitle(objeto.ClassName());
    // The form does not own the object: it stays the caller's.
    std::unique_ptr<QWidget> form(nCriarFormulario(&objeto, &dlg, false));
    // No form could be made for this object: the person is told so, and the caller gets the same
    // answer as for a cancel.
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
    // The form is also a child of the dialog, so it has to be deleted first: the dialog would
    // otherwise delete it as well. Its deletion takes it out of the dialog's children.
    form.reset();
    return ok;
}

TnFecharJanela MostrarSemEsperar(QPointer<QWidget> principal, TnComponent &objeto)
{
    // Watches the window without owning it. If it is deleted earlier, for example together with
    // its parent, the closing function finds a null pointer and deletes nothing.
    QPointer<QWidget> janela;
    if (auto *processo = qobject_cast<TnDMPowerParam *>(&objeto))
        janela = nCriarJanelaProcesso(*processo, principal.data());
    else if (QWidget *form = nCriarFormulario(&objeto, principal.data(), false)) {
        // Without this flag a widget with a parent would be drawn inside it rather than as a
        // window of its own.
        form->setWindowFlag(Qt::Window);
        form->setWindowTitle(objeto.ClassName());
        janela = form;
    }
    // With no window to show, the function answered is empty, so a caller must test it before
    // calling it.
    if (!janela)
        return {};
    janela->show();
    // Drawn now: the caller goes on working without returning to the event loop.
    QCoreApplication::processEvents();
    // Deleted rather than closed: a process window would ask about parameters never run.
    return [janela] { delete janela.data(); };
}

} // namespace

void nInstalarExibirModalQt(QWidget *principal)
{
    QPointer<QWidget> p(principal);
    nSetExibirModal([p](TnComponent &objeto, int largura, int altura) { return Mostrar(p, objeto, largura, altura); });
    // Installs the other presenter too, so one call covers both ways of showing an object.
    nInstalarExibirSemEsperarQt(principal);
}

// Can be called by itself, and then leaves the modal presenter as it was.
void nInstalarExibirSemEsperarQt(QWidget *principal)
{
    QPointer<QWidget> p(principal);
    nSetExibirSemEsperar([p](TnComponent &objeto) { return MostrarSemEsperar(p, objeto); });
}
