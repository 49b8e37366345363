// Grid forms of processes and the modal presenter they are shown through.
#include "framework/modules/FrmGradeGarvet.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

TnFrmGradeGarvet::TnFrmGradeGarvet() : FTabela(std::make_unique<TnClientDataSet>()) {}

TnFrmGradeGarvet::~TnFrmGradeGarvet() = default;

void TnFrmGradeGarvet::SetBotao(const QString &nome, std::function<void()> acao)
{
    const QString k = nome.toLower();
    if (!FBotoes.contains(k))
        FNomesBotoes << nome;
    FBotoes.insert(k, std::move(acao));
}

bool TnFrmGradeGarvet::TemBotao(const QString &nome) const
{
    return FBotoes.contains(nome.toLower());
}

QStringList TnFrmGradeGarvet::Botoes() const
{
    return FNomesBotoes;
}

void TnFrmGradeGarvet::Clicar(const QString &nome)
{
    const auto it = FBotoes.constFind(nome.toLower());
    if (it == FBotoes.cend())
        throw EnException(QStringLiteral("O formulário \"%1\" não tem o botão \"%2\".").arg(Caption, nome));
    if (*it)
        (*it)();
}

bool TnFrmGradeGarvet::Fechar(int modalResult)
{
    if (FFechado)
        return true;
    if (FFechando)
        return false;
    FMensagem.clear();
    FFechando = true;
    try {
        if (OnClose)
            OnClose();
    } catch (const EnAbort &) {
        FFechando = false;
        FFechado = true;
        FModalResult = mrCancel;
        return true;
    } catch (const EnException &e) {
        FFechando = false;
        FMensagem = e.Message();
        return false;
    }
    FFechando = false;
    FFechado = true;
    FModalResult = modalResult;
    return true;
}

void TnFrmGradeGarvet::Reabrir()
{
    FFechado = false;
    FMostrado = false;
    FModalResult = mrNone;
    FMensagem.clear();
}

void TnFrmGradeGarvet::Mostrar()
{
    if (FMostrado)
        return;
    FMostrado = true;
    if (OnShow)
        OnShow();
}

QStringList TnFrmGradeGarvet::Colunas() const
{
    QStringList out;
    for (int i = 0; i < FTabela->FieldCount(); ++i)
        if (FTabela->Fields(i)->Visible())
            out << FTabela->Fields(i)->FieldName();
    return out;
}

QString TnFrmGradeGarvet::Rotulo(const QString &campo) const
{
    const int c = FTabela->FieldIndex(campo);
    return c < 0 ? campo : FTabela->Fields(c)->DisplayLabel();
}

bool TnFrmGradeGarvet::Editavel(const QString &campo) const
{
    const int c = FTabela->FieldIndex(campo);
    return c >= 0 && !FTabela->Fields(c)->ReadOnly() && !NaoEditaveis.contains(campo, Qt::CaseInsensitive);
}

int TnFrmGradeGarvet::Linhas() const
{
    return FTabela->Active() ? FTabela->RecordCount() : 0;
}

QVariant TnFrmGradeGarvet::Valor(int linha, const QString &campo) const
{
    const int c = FTabela->FieldIndex(campo);
    if (c < 0 || linha < 0 || linha >= Linhas())
        return QVariant();
    // The row being edited shows its edit buffer, as a grid does.
    if (FTabela->State() != dsBrowse && FTabela->RecNo() == linha + 1)
        return FTabela->Fields(c)->Value();
    return FTabela->ValueAt(linha, c);
}

bool TnFrmGradeGarvet::Editar(int linha, const QString &campo, const QVariant &valor)
{
    FMensagem.clear();
    try {
        if (linha < 0 || linha >= Linhas())
            throw EnException(QStringLiteral("Linha %1 inexistente.").arg(linha + 1));
        TnField *f = FTabela->FieldByName(campo);
        if (f->ReadOnly() || NaoEditaveis.contains(campo, Qt::CaseInsensitive))
            throw EnField(campo, QStringLiteral("O campo %1 não pode ser alterado.").arg(f->DisplayLabel()));
        // A row still in edit (its last value refused) is edited on; another row is posted first.
        const bool editando = FTabela->State() != dsBrowse && FTabela->RecNo() == linha + 1;
        if (!editando) {
            if (FTabela->State() != dsBrowse)
                FTabela->Post();
            FTabela->SetRecNo(linha + 1);
            FTabela->Edit();
        }
        f->SetValue(valor);
        FTabela->Post();
        return true;
    } catch (const EnException &e) {
        FMensagem = e.Message();
        return false;
    }
}

bool TnFrmGradeGarvet::Pressionar(const QString &botao)
{
    FMensagem.clear();
    try {
        Clicar(botao);
        return true;
    } catch (const EnException &e) {
        FMensagem = e.Message();
        return false;
    }
}

namespace nFrmGrade
{

bool MostrarModal(TnComponent &objeto)
{
    auto *form = qobject_cast<TnFrmGradeGarvet *>(&objeto);
    if (form) {
        form->Reabrir();
        form->Mostrar();
        if (form->Fechado())
            return form->ModalResult() == TnFrmGradeGarvet::mrOk;
    }
    const bool ok = nExibirModal(objeto);
    if (!form)
        return ok;
    if (!form->Fechado() && !form->Fechar(ok ? TnFrmGradeGarvet::mrOk : TnFrmGradeGarvet::mrCancel)) {
        // The window is gone: the refusal is shown and the dialog ends as cancelled.
        Ndialogs::nShowMessage(form->Mensagem());
        return false;
    }
    return form->ModalResult() == TnFrmGradeGarvet::mrOk;
}

TnFrmGradeGarvet *CriarFormGrade(TnDMPowerParam &processo)
{
    std::unique_ptr<TnComponent> obj = CriarDMNovo(processo.GetFormClass());
    auto *form = qobject_cast<TnFrmGradeGarvet *>(obj.get());
    if (!form)
        throw EnException(QStringLiteral("O processo %1 não tem formulário de grade (%2).")
                              .arg(processo.ClassName(), processo.GetFormClass()));
    obj.release();
    form->setParent(&processo);
    form->SetProcesso(&processo);
    processo.Configurar(form);
    return form;
}

void CriarColunas(TnClientDataSet &t, std::initializer_list<TnColunaGrade> colunas)
{
    t.Close();
    t.ClearFields();
    for (const TnColunaGrade &c : colunas) {
        TnField *f = t.AddField(QString::fromUtf8(c.nome), c.tipo, c.tamanho);
        f->SetDisplayLabel(QString::fromUtf8(c.label));
        f->SetDisplayWidth(c.largura);
    }
}

std::function<int(int row)> CorVerdeSePositivo(TnFrmGradeGarvet *form, const QString &campo)
{
    return [form, campo](int row) {
        const QVariant v = form->Valor(row, campo);
        return !v.isNull() && v.toInt() > 0 ? 0x008000 : 0;
    };
}

void EscolherNaGrade(TnFrmGradeGarvet *form, const QString &browse, const QString &campo)
{
    const QPointer<TnFrmGradeGarvet> aberto(form);
    const QVariant escolhido = EscolherNoBrowse(browse, campo);
    if (escolhido.isNull() || !aberto)
        return;
    TnClientDataSet &t = aberto->kbmMemTable();
    t.Edit();
    t.FieldByName(campo)->SetValue(escolhido);
}

QVariant LerSeInformado(const char *tabela, const char *campo, const char *condicao, const QVariantList &params)
{
    for (const QVariant &p : params)
        if (p.isNull())
            return QVariant();
    return nDMSQLDataSet::PegarValorCampo(QString::fromUtf8(tabela), QString::fromUtf8(campo),
                                          QString::fromUtf8(condicao), params);
}

QVariant EscolherNoBrowse(const QString &classe, const QString &campo)
{
    std::unique_ptr<TnComponent> obj = CriarDMNovo(classe);
    auto *dm = qobject_cast<TnDMClientDataSet *>(obj.get());
    if (!dm)
        throw EnException(QStringLiteral("A consulta \"%1\" não está disponível.").arg(classe));
    dm->nClientDataSetOpen();
    dm->SetInterativo(true);
    if (!MostrarModal(*dm))
        return QVariant();
    if (dm->nClientDataSet()->IsEmpty())
        return QVariant();
    return dm->Campo(campo)->Value();
}

void AbrirCadastroModal(const QString &classe)
{
    std::unique_ptr<TnComponent> obj = CriarDMNovo(classe);
    if (!obj)
        throw EnException(QStringLiteral("O cadastro \"%1\" não está disponível.").arg(classe));
    if (auto *dm = qobject_cast<TnDMClientDataSet *>(obj.get())) {
        if (dm->nClientDataSet()->Active())
            dm->Refresh();
        else
            dm->nClientDataSetOpen();
        dm->SetInterativo(true);
    }
    MostrarModal(*obj);
}

} // namespace nFrmGrade
