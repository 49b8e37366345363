// Banks and agencies, the municipal service list and the tax catalogue.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/suite/SuiteDados.h"
#include "framework/suite/SuiteRecurso.h"

class TDrunvelDMBanco : public TnDM<TDrunvelDMBanco>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("BANCO"), L("Bancos"), L("TDrunvelDCBanco"), L("40 Bancos"), 10);
        r.Campo(L("CODIGOBANCO")).Label(L("Banco")).Faixa(1, 999);
        r.Campo(L("NOMEBANCO")).Label(L("Nome"));
        r.Campo(L("POSTOBENEFICIARIO")).Label(L("Posto do Beneficiário no Boleto")).Combo({L("Não=0"), L("Sim=1")});
        return r;
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *c = Campo(L("CODIGOBANCO"));
        if (c->IsNull() || c->AsInteger() < 1 || c->AsInteger() > 999)
            throw EnField(L("CODIGOBANCO"), L("Código do banco inválido."));
    }
};
KALVO_REGISTER_CLASS(TDrunvelDMBanco);

class TDrunvelDCBanco : public TnDM<TDrunvelDCBanco>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("BANCO"), L("Consulta de Bancos"), L("TDrunvelDMBanco"));
        r.Campo(L("CODIGOBANCO")).Label(L("Banco"));
        r.Campo(L("NOMEBANCO")).Label(L("Nome"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TDrunvelDCBanco);
KALVO_REGISTER_ALIAS(TDrunvelDCBanco, "DrunvelDCBanco");

// An agency of a bank; CODIGOAGENCIABANC is the single code accounts refer to.
class TDrunvelDMAgencia : public TnDM<TDrunvelDMAgencia>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("AGENCIA"), L("Agências"), L("TDrunvelDCAgencia"), L("40 Bancos"), 20);
        r.Campo(L("CODIGOAGENCIABANC")).Label(L("Código")).AutoIncrementar();
        r.Campo(L("CODIGOBANCO")).Label(L("Banco")).Lookup(L("TDrunvelDCBanco"), L("CODIGOBANCO"), L("NOMEBANCO"));
        r.Campo(L("NUMEROAGENCIA")).Label(L("Agência"));
        r.Campo(L("DIGITOAGENCIA")).Label(L("Dígito"));
        r.Campo(L("NOMEAGENCIA")).Label(L("Nome"));
        return r;
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *b = Campo(L("CODIGOBANCO"));
        if (b->IsNull() || !nDMSQLDataSet::PegarTemRegistro(L("BANCO"), L("CODIGOBANCO = ?"), {b->AsInteger()}))
            throw EnField(L("CODIGOBANCO"), L("Banco não cadastrado."));
        const TnField *n = Campo(L("NUMEROAGENCIA"));
        if (n->IsNull() || n->AsInteger() <= 0 || n->AsInteger() > 99999)
            throw EnField(L("NUMEROAGENCIA"), L("Número da agência inválido."));
        if (nDMSQLDataSet::PegarTemRegistro(
                L("AGENCIA"), L("CODIGOBANCO = ? and NUMEROAGENCIA = ? and CODIGOAGENCIABANC <> ?"),
                {b->AsInteger(), n->AsInteger(), Campo(L("CODIGOAGENCIABANC"))->AsInteger()}))
            throw EnField(L("NUMEROAGENCIA"), L("Agência já cadastrada para este banco."));
    }
};
KALVO_REGISTER_CLASS(TDrunvelDMAgencia);

class TDrunvelDCAgencia : public TnDM<TDrunvelDCAgencia>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("AGENCIA"), L("Consulta de Agências"), L("TDrunvelDMAgencia"));
        r.Campo(L("CODIGOBANCO")).Label(L("Banco"));
        r.Campo(L("NUMEROAGENCIA")).Label(L("Agência"));
        r.Campo(L("NOMEAGENCIA")).Label(L("Nome"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TDrunvelDCAgencia);
KALVO_REGISTER_ALIAS(TDrunvelDCAgencia, "DrunvelDCAgencia");

// The municipal service list of one city, known by state and the city's number in the state.
class TDrunvelDMServicoMunicipal : public TnDM<TDrunvelDMServicoMunicipal>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("SERVICOMUNICIPAL"), L("Serviços Municipais"),
                                              L("DrunvelDCServicoMunicipal"), L("50 Fiscal"), 10);
        r.Campo(L("SIGLAESTADO")).Label(L("UF")).Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"));
        r.Campo(L("CODIGOMUNIC"))
            .Label(L("Município"))
            .Lookup(L("TnMobDCMunicipio"), L("SIGLAESTADO;CODIGOMUNIC"), L("NOMEMUNIC"));
        r.Campo(L("CODIGO")).Label(L("Código Municipal"));
        r.Campo(L("DESCRSERVICOMUNICIPAL")).Label(L("Descrição"));
        return r;
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const QString uf = Campo(L("SIGLAESTADO"))->AsString().toUpper();
        nSuiteDados::ValidarSiglaEstado(L("SIGLAESTADO"), uf);
        if (!nDMSQLDataSet::PegarTemRegistro(L("MUNICIPIO"), L("SIGLAESTADO = ? and CODIGOMUNIC = ?"),
                                             {uf, Campo(L("CODIGOMUNIC"))->AsInteger()}))
            throw EnField(L("CODIGOMUNIC"), L("Município não cadastrado no estado \"%1\".").arg(uf));
        if (Campo(L("CODIGO"))->AsString().trimmed().isEmpty())
            throw EnField(L("CODIGO"), L("Informe o código municipal do serviço."));
    }
};
KALVO_REGISTER_CLASS(TDrunvelDMServicoMunicipal);

// Looked up by its CODIGO; the caller narrows it to one city.
class DrunvelDCServicoMunicipal : public TnDM<DrunvelDCServicoMunicipal>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("SERVICOMUNICIPAL"), L("Consulta de Serviços Municipais"),
                                              L("TDrunvelDMServicoMunicipal"));
        r.Campo(L("CODIGO")).Label(L("Código Municipal"));
        r.Campo(L("DESCRSERVICOMUNICIPAL")).Label(L("Descrição"));
        r.Campo(L("SIGLAESTADO")).Label(L("UF"));
        r.Campo(L("CODIGOMUNIC")).Label(L("Município"));
        return r;
    }
};
KALVO_REGISTER_CLASS(DrunvelDCServicoMunicipal);
KALVO_REGISTER_ALIAS(DrunvelDCServicoMunicipal, "TDrunvelDCServicoMunicipal");

class DrunvelDMImposto : public TnDM<DrunvelDMImposto>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("IMPOSTO"), L("Impostos"), L("DrunvelDCImposto"), L("50 Fiscal"), 20);
        r.Campo(L("CODIGOIMPOSTO")).Label(L("Imposto"));
        r.Campo(L("VARIACAOIMPOSTO")).Label(L("Variação"));
        r.Campo(L("DESCRIMPOSTO")).Label(L("Descrição"));
        r.Campo(L("PERIODOAPURACAO"))
            .Label(L("Período de Apuração"))
            .Combo({L("Mensal=1"), L("Trimestral=2"), L("Anual=3"), L("Quinzenal=4"), L("Decendial=5"), L("Semanal=6"),
                    L("Diário=7")});
        // The groups the billing checks the collection codes against; a subgroup stored before ("3.01.02") shows
        // as it is.
        r.Campo(L("CODIGOGRUPOIMPOSTO"))
            .Label(L("Grupo"))
            .Combo({L("3.01 - ISS=3.01"), L("1.02 - IRRF=1.02"), L("4.02 - INSS=4.02"),
                    L("1.11 - CSLL, PIS, COFINS e PIS/COFINS/CSLL=1.11")});
        r.Campo(L("CODIGOMOEDA")).Label(L("Moeda")).Lookup(L("TnMobDCMoeda"), L("CODIGOMOEDA"), L("NOMEMOEDA"));
        r.Campo(L("VCTOSABDOMFER"))
            .Label(L("Vencimento em Sábado, Domingo ou Feriado"))
            .Combo({L("Antecipa=0"), L("Prorroga=1")});
        r.Campo(L("CODIGOIMPOSTODCTF")).Label(L("Imposto DCTF"));
        r.Campo(L("VARIACAOIMPOSTODCTF")).Label(L("Variação DCTF"));
        r.Campo(L("PERIODOAPURACAODCTF")).Label(L("Período DCTF"));
        return r;
    }
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("VARIACAOIMPOSTO"))->SetAsInteger(0);
        Campo(L("VCTOSABDOMFER"))->SetAsInteger(0);
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *c = Campo(L("CODIGOIMPOSTO"));
        if (c->IsNull() || c->AsInteger() < 1 || c->AsInteger() > 999999999)
            throw EnField(L("CODIGOIMPOSTO"), L("Código do imposto inválido!"));
    }
};
KALVO_REGISTER_CLASS(DrunvelDMImposto);
KALVO_REGISTER_ALIAS(DrunvelDMImposto, "TDrunvelDMImposto");

class DrunvelDCImposto : public TnDM<DrunvelDCImposto>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("IMPOSTO"), L("Consulta de Impostos"), L("DrunvelDMImposto"));
        r.Campo(L("CODIGOIMPOSTO")).Label(L("Imposto"));
        r.Campo(L("VARIACAOIMPOSTO")).Label(L("Variação"));
        r.Campo(L("DESCRIMPOSTO")).Label(L("Descrição"));
        return r;
    }
};
KALVO_REGISTER_CLASS(DrunvelDCImposto);
KALVO_REGISTER_ALIAS(DrunvelDCImposto, "TDrunvelDCImposto");
