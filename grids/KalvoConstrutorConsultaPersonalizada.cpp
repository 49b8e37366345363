// The finance links of custom queries.
#include "grids/KalvoConstrutorConsultaPersonalizada.h"
#include "framework/core/Literal.h"

namespace
{

struct Ligacao {
    const char *primeira;
    const char *segunda;
    const char *tipoSegunda; // nullptr: the requested type
    const char *camposPrimeira;
    const char *camposSegunda;
};

const Ligacao kLigacoes[] = {
    {"TKalvoDMContaReceber", "TnMobDMEMPRESA", "Cadastro", "CODIGOESCRIT", "CODIGOESCRIT"},
    {"TKalvoDMServicoNotaItem", "TKalvoDMServicoEscrit", nullptr, "CODIGOSERVICOESCRIT", "CODIGOSERVICOESCRIT"},
    {"TKalvoDMContaReceber", "TnMobDMPessoa", "Cadastro", "CODIGOCLIENTE", "CODIGOPESSOAFIN"},
};

} // namespace

void TKalvoConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(TnJoinList &joins, const QString &tipo)
{
    TnConstrutorConsultaPersonalizada::OnIncluirJoinLigacao(joins, tipo);
    for (const Ligacao &l : kLigacoes) {
        TnEntidadeConsulta *primeira = Consulta().FindDM(L(l.primeira), tipo);
        if (!primeira)
            continue;
        TJoinTable j;
        j.Primeira = primeira;
        j.ClassePrimeira = L(l.primeira);
        j.ClasseSegunda = L(l.segunda);
        j.TipoSegunda = l.tipoSegunda ? L(l.tipoSegunda) : tipo;
        j.Segunda = Consulta().FindDM(j.ClasseSegunda, j.TipoSegunda);
        j.CamposPrimeira = StrToStrArray(L(l.camposPrimeira));
        j.CamposSegunda = StrToStrArray(L(l.camposSegunda));
        j.Tipo = 99;
        joins.Links.append(j);
    }
}
