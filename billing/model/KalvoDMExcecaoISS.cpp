// ISS withholding exceptions: the exception, its base treatment per office service and its link to contracts.
#include "billing/model/KalvoDMExcecaoISS.h"

#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/nfse/SistemaNFSe.h"

namespace
{

// clang-format off
// NORMALRETIDO holds the chosen kinds of ISS ("1" normal, "2" withheld) in the
// check-list form: the values joined by ";" ("1", "2" or "1;2").
TnTableDeclarer gExcecaoISS([] {
    return TnTableDef(L("EXCECAOISS"))
        .SmallInt(L("CODIGOEXCECAOISS"), true)
        .String(L("DESCREXCECAOISS"), 50, true)
        .Char(L("SIGLAESTADO"), 2, true)
        .SmallInt(L("CODIGOMUNIC"), true)
        .Integer(L("CODIGOIMPOSTO"), true)
        .SmallInt(L("VARIACAOIMPOSTO"), true)
        .Numeric(L("ALIQISS"), 18, 2, true)
        .String(L("NORMALRETIDO"), 3, true)
        .SmallInt(L("CFGVALORMINIMOISSRETIDO"), true).Default(L("0"))
        .Numeric(L("VALORMINIMOISSRETIDO"), 18, 2, true).Default(L("0"))
        .String(L("CODIGOMUNICIPAL"), 15)
        .String(L("CODIGOATIVFEDERAL"), 9)
        .Key({L("CODIGOEXCECAOISS")});
});

// BASEISS: 1 the service's value adds to the base, -1 subtracts from it, 0 leaves it out.
TnTableDeclarer gExcecaoISSServicoEscrit([] {
    return TnTableDef(L("EXCECAOISSSERVICOESCRIT"))
        .SmallInt(L("CODIGOEXCECAOISS"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .SmallInt(L("BASEISS"), true)
        .Key({L("CODIGOEXCECAOISS"), L("CODIGOSERVICOESCRIT")});
});

TnTableDeclarer gServicoContratoExcecaoISS([] {
    return TnTableDef(L("SERVICOCONTRATOEXCECAOISS"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOEXCECAOISS"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOEXCECAOISS")});
});
// clang-format on

} // namespace

// ---------------------------------------------------------------- exception

TnRecursoDM TKalvoDMExcecaoISS::Recurso()
{
    TnRecursoDM r = KalvoExcecao::RecursoExcecao(KalvoExcecao::ISS());
    r.DefAdic.Menus.last().separador = true;
    r.Campo(L("DESCREXCECAOISS")).Label(L("Descrição Exceção ISS"));
    r.Campo(L("SIGLAESTADO"))
        .Dicionario(L("SIGLAESTADO"))
        .Label(L("Estado"))
        .Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"));
    r.Campo(L("CODIGOMUNIC"))
        .Dicionario(L("CODIGOMUNIC"))
        .Label(L("Município"))
        .Lookup(L("TnMobDCMunicipio"), L("SIGLAESTADO;CODIGOMUNIC"), L("NOMEMUNIC"))
        .Definicao.LinkKeyFields = L("SIGLAESTADO;CODIGOMUNIC");
    KalvoExcecao::CamposImposto(r);
    r.Campo(L("ALIQISS")).Label(L("Alíquota ISS (%)")).Formato(L("##0.0000"));
    {
        TnCampoRecurso &c = r.Campo(L("NORMALRETIDO")).Label(L("ISS Normal ou Retido"));
        c.Definicao.NomesValores = {L("Normal=1"), L("Retido=2")};
        c.Definicao.TipoControle = ntcCheckListBox;
    }
    r.Campo(L("CFGVALORMINIMOISSRETIDO"))
        .Label(L("Tratamento Valor mínimo ISS Retido"))
        .Combo({L("Gerar Valor Zero=0"), L("Usar Alíquota Padrão=1")});
    r.Campo(L("VALORMINIMOISSRETIDO")).Label(L("Valor Mínimo ISS Retido")).Formato(L("#,##0.00"));
    r.Campo(L("CODIGOMUNICIPAL"))
        .Label(L("Código Municipal"))
        .Lookup(L("DrunvelDCServicoMunicipal"), L("CODIGO"), L("CODIGO"));
    r.Campo(L("CODIGOATIVFEDERAL")).Dicionario(L("CODIGOATIVFEDERAL")).Label(L("Código CNAE"));
    return r;
}

bool TKalvoDMExcecaoISS::CnaeHabilitado() const
{
    const int escrit = nCodigoEscritAtivo();
    return escrit != 0 && PegarSistemaNFSeEscritorio(escrit, &Conexao()) == nSistemaNFSe::BethaVersao2;
}

void TKalvoDMExcecaoISS::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (Form() && (!sender || sender->FieldName().compare(L("CODIGOATIVFEDERAL"), Qt::CaseInsensitive) == 0))
        EdEnabledField(L("CODIGOATIVFEDERAL"), CnaeHabilitado());
}

KALVO_REGISTER_CLASS(TKalvoDMExcecaoISS);

TnRecursoDM TKalvoDCExcecaoISS::Recurso()
{
    TnRecursoDM r = KalvoExcecao::RecursoExcecaoBrowse(KalvoExcecao::ISS(), TKalvoDMExcecaoISS::Recurso());
    r.Campo(L("CODIGOATIVFEDERAL")).Oculto();
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCExcecaoISS);

// ---------------------------------------------------------------- per service, contract link

KALVO_REGISTER_CLASS(TKalvoDMExcecaoISSServicoEscrit);
KALVO_REGISTER_CLASS(TKalvoDCExcecaoISSServicoEscrit);
KALVO_REGISTER_CLASS(TKalvoDMServicoContratoExcecaoISS);
KALVO_REGISTER_CLASS(TKalvoDCServicoContratoExcecaoISS);
