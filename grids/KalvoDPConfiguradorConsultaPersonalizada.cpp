// The finance catalogue of the custom-query builder.
#include "grids/KalvoDPConfiguradorConsultaPersonalizada.h"

#include "framework/core/Literal.h"
#include "framework/modules/Action.h"
#include "grids/KalvoConstrutorConsultaPersonalizada.h"

namespace
{

// Extends the base query builder with a menu entry, its own constructor class and a fixed table of
// finance entities. The menu action exists only for hosts that nRamoAtende accepts.
// AntesConfigurar installs the constructor factory and DepoisConfigurar registers the table in the
// form, each after running the base version.
struct Entrada {
    const char *classe, *grupo, *tipo, *caption, *tabela, *campos;
};

// The last column is a semicolon-separated list split by StrToStrArray, so
// "CODIGOPROTOCOLO;SEQITEMPRO" becomes two field names. The catalogue test compares these rows in
// order, so a new, moved or changed row has to be mirrored there.
const Entrada kCatalogo[] = {
    {"TnFprDMFPRContaPagarCab", "Contas a Pagar", "Conta Pagar", "", "", ""},
    {"TKalvoDMContaReceber", "Contas a Receber", "Conta Receber", "", "", "CODIGOPROTOCOLO;SEQITEMPRO"},
    {"TKalvoDMServicoNota", "Contas a Receber", "Conta Receber", "", "", ""},
    {"TKalvoDMServicoNotaItem", "Contas a Receber", "Conta Receber", "", "", ""},
    {"TKalvoDMServicoVariavel", "Contas a Receber", "Conta Receber", "", "", ""},
    {"TKalvoDMServicoFixo", "Contas a Receber", "Conta Receber", "", "", ""},
    {"TKalvoDMServicoContrato", "Contas a Receber", "Conta Receber", "", "", ""},
    {"TKalvoDMServicoEscrit", "Contas a Receber", "Conta Receber", "", "", ""},
    {"TnMobDMEMPRESA", "Cadastros", "Cadastro", "Escritório", "ESCRITORIO", ""},
    {"TnMobDMPessoa", "Cadastros", "Cadastro", "Pessoa", "PESSOAFINANCEIRO", ""},
};

} // namespace

KALVO_REGISTER_CLASS(TKalvoDPConfiguradorConsultaPersonalizada);

void TKalvoDPConfiguradorConsultaPersonalizada::GerarPrincAction(TnActionList &list, int host)
{
    // Returns before anything is added, so the list stays as it was for a refused host.
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPConfiguradorConsultaPersonalizada"),
                                    L("Consultas\\001 Consultas Personalizadas"), L("Gerador de Consultas"), 0);
    a->SetSeparador(true);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPConfiguradorConsultaPersonalizada::AntesConfigurar(QObject *form)
{
    TnDPConfiguradorConsultaPersonalizada::AntesConfigurar(form);
    // The lambda captures nothing, so it can be stored and called after this method has returned.
    SetConstructorClass([](TnConsultaPersonalizada &consulta, TnpqPowerParam *panel) {
        return std::make_unique<TKalvoConstrutorConsultaPersonalizada>(consulta, panel);
    });
}

void TKalvoDPConfiguradorConsultaPersonalizada::DepoisConfigurar(QObject *form)
{
    TnDPConfiguradorConsultaPersonalizada::DepoisConfigurar(form);
    RegistrarTabelas();
}

void TKalvoDPConfiguradorConsultaPersonalizada::RegistrarTabelas()
{
    AFormConfig = &FormConfig();
    AFormConfig->SetTipoAction(kTipoActionConsultaPersonalizada);
    for (const Entrada &e : kCatalogo)
        AFormConfig->AddTabela(L(e.classe), L(e.grupo), L(e.tipo), QString(), L(e.caption), L(e.tabela),
                               StrToStrArray(L(e.campos)));
    // Runs once, after the loop, so that the navigation is built from the complete catalogue.
    AFormConfig->RebuildNavBar();
}
