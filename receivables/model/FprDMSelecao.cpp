// The financial host's office selection and its rights catalogue, installed in entry 51 of the framework's tables
// when the library loads (the framework withdraws both when it unloads).
#include "receivables/model/FprDMSelecao.h"
#include "framework/core/Literal.h"

#include "framework/core/Action.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/MenuModel.h"

namespace
{

const QString kEscrit = QStringLiteral("CodigoEscrit");

// The rights of the financial host: the agenda's, then the transaction rights by purpose.
void nFprDoGerarPrincAction(TnActionList &list)
{
    TnAction *agenda = list.NovaAction();
    agenda->SetCategory(L("02 Movimentos\\50 Permissão Agenda Compromissos"));
    agenda->SetCaption(L("Pode Agendar Compromissos para Outros Usuários"));
    agenda->SetName(nFprDireitos::actDireitoAgendaCompromisso());
    agenda->SetCriarMenu(false);
    agenda->SetControlaDireito(true);
    nFprDireitos::AdicionarDireitosTransacao(list);
}

const bool gSelecao = nSetSelecaoClass<TnFprDMSelecao>(51);
const bool gDireitos = [] {
    FOnGerarPrincActionMods().Set(51, [](TnActionList &list, int) { nFprDoGerarPrincAction(list); });
    return true;
}();

} // namespace

TnFprDMSelecao::TnFprDMSelecao()
{
    GetParams().CreateParam(TnFieldType::Integer, kEscrit).SetCaption(L("Escritório"));
    RecriarTemporarioAntesDeAtualizarDMDC();
}

QStringList TnFprDMSelecao::NomesTemporarios()
{
    return {L("CODIGOESCRITORIO"), L("CODIGOESCRITORIO_ISNULL")};
}

QString TnFprDMSelecao::RemoverCamposSelecaoTemporarios(const QString &verificaSelecao)
{
    QStringList mantidos;
    for (const QString &n : verificaSelecao.split(u';', Qt::SkipEmptyParts))
        if (!NomesTemporarios().contains(n.trimmed(), Qt::CaseInsensitive))
            mantidos << n.trimmed();
    return mantidos.join(u';');
}

QString TnFprDMSelecao::AmpliarAlterados(const QString &paramAlterados)
{
    for (const QString &n : paramAlterados.split(u';', Qt::SkipEmptyParts))
        if (n.trimmed().compare(L("CODIGOESCRIT"), Qt::CaseInsensitive) == 0) {
            QString out = paramAlterados;
            for (const QString &t : NomesTemporarios())
                out += u';' + t;
            return out;
        }
    return paramAlterados;
}

void TnFprDMSelecao::DeletarTemporariosSelecao()
{
    for (const QString &t : NomesTemporarios())
        GetParams().Remove(t);
}

void TnFprDMSelecao::RecriarTemporarioAntesDeAtualizarDMDC()
{
    TnParams &params = GetParams();
    for (const QString &t : NomesTemporarios()) {
        if (!params.FindParam(t))
            params.CreateParam(TnFieldType::Integer, t);
        params.SetValue(t, params.Value(kEscrit));
    }
}

bool TnFprDMSelecao::Atualizar(TnSelecaoForm *frm, const QString &paramAlterados)
{
    RecriarTemporarioAntesDeAtualizarDMDC();
    return TnDMSelecao::Atualizar(frm, AmpliarAlterados(paramAlterados));
}

void TnFprDMSelecao::FormCloseQuery(TnSelecaoForm *frm, bool &canClose)
{
    TnDMSelecao::FormCloseQuery(frm, canClose);
    if (frm && frm->ModalResult() == TnSelecaoForm::mrCancel && !GetParams().FindParam(L("CodigoEscritorio")))
        RecriarTemporarioAntesDeAtualizarDMDC();
}

bool TnFprDMSelecao::ShowSelecionar(const QString &verificaSelecao)
{
    DeletarTemporariosSelecao();
    return TnDMSelecao::ShowSelecionar(RemoverCamposSelecaoTemporarios(verificaSelecao));
}

void TnFprDMSelecao::DepoisConfirmacao(TnSelecaoForm *frm)
{
    TnDMSelecao::DepoisConfirmacao(frm);
    nConfigurarVisualMenu();
}

// The office's name, street and district for report headings.
void TnFprDMSelecao::CarregarExternalVal(TnSelecaoForm *frm)
{
    TnDMSelecao::CarregarExternalVal(frm);
    if (!frm || !frm->FindCampo(L("CODIGOESCRIT")))
        return;
    const QString texto = frm->Texto(L("CODIGOESCRIT")).trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int escritorio = texto.toInt(&ok);
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select P.NOME as NOMEEMPRESA, LG.NOMELOGRADORO as LOGRADEMPRE, BA.NOMEBAIRRO as BAIRROEMPRE from "
          "PESSOAFINANCEIRO P join ESCRITORIO E on E.CODIGOESCRIT = P.CODIGOPESSOAFIN left join PESSOAENDERECO PE on "
          "PE.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN left join ENDERECO EN on EN.CODIGOENDERECO = PE.CODIGOENDERECO left "
          "join LOGRADORO LG on LG.CODIGOLOGRADORO = EN.CODIGOLOGRADORO left join BAIRRO BA on BA.CODIGOBAIRRO = "
          "EN.CODIGOBAIRRO where P.CODIGOPESSOAFIN = ? order by coalesce(PE.PADRAO, 0) desc"),
        {ok ? escritorio : 0});
    if (r->IsEmpty())
        return;
    r->First();
    for (const char *c : {"NOMEEMPRESA", "LOGRADEMPRE", "BAIRROEMPRE"}) {
        const TnField *f = r->FieldByName(L(c));
        nDMDBXDataModel().SetExternalVar(L("p") + L(c) + L("_Pad"), f->IsNull() ? QString() : f->AsString());
    }
}
