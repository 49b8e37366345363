// System options, currencies and their quotes, accounting histories and holiday tables.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/suite/SuiteRecurso.h"

// The database's one row of options (CODIGOOPCAOSISTEMA 1).
class TDrunvelDMOpcaoSistema : public TnDM<TDrunvelDMOpcaoSistema>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r =
            nSuiteRecursoCadastro(L("OPCAOSISTEMA"), L("Opções do Sistema"), QString(), L("90 Configurações"), 10);
        r.Campo(L("CODIGOOPCAOSISTEMA")).Oculto();
        r.Campo(L("TIPOCONTROLECAIXA")).Label(L("Controle de Caixa")).Combo({L("Por Escritório=1"), L("Por Conta=2")});
        r.Campo(L("VENCIMENTOIRRF")).Label(L("Vencimento IRRF"));
        r.Campo(L("VENCIMENTOPISCOFINSCSLL")).Label(L("Vencimento PIS/COFINS/CSLL"));
        r.Campo(L("RETENCOESFIN")).Label(L("Retenções no Financeiro")).Combo({L("Não=0"), L("Sim=1")});
        return r;
    }
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        Campo(L("CODIGOOPCAOSISTEMA"))->SetAsInteger(1);
        for (const char *f : {"TIPOCONTROLECAIXA", "VENCIMENTOIRRF", "VENCIMENTOPISCOFINSCSLL"})
            Campo(L(f))->SetAsInteger(1);
    }
    void nClientDataSetBeforePost() override
    {
        TnDMClientDataSet::nClientDataSetBeforePost();
        if (!nSuiteTemDireito(dirSuiteAlterarOpcaoSistema()))
            throw EnException(L("Usuário sem permissão para alterar as opções do sistema."));
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        if (Campo(L("CODIGOOPCAOSISTEMA"))->AsInteger() != 1)
            throw EnField(L("CODIGOOPCAOSISTEMA"), L("As opções do sistema têm um só registro."));
    }
};
KALVO_REGISTER_CLASS(TDrunvelDMOpcaoSistema);
KALVO_REGISTER_ALIAS(TDrunvelDMOpcaoSistema, "DrunvelDMOpcaoSistema");

class TnMobDMMoeda : public TnDM<TnMobDMMoeda>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("FPRMOEDA"), L("Moedas"), L("TnMobDCMoeda"), L("60 Moedas"), 10);
        r.Campo(L("CODIGOMOEDA")).Label(L("Moeda")).AutoIncrementar();
        r.Campo(L("NOMEMOEDA")).Label(L("Nome"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TnMobDMMoeda);

class TnMobDCMoeda : public TnDM<TnMobDCMoeda>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("FPRMOEDA"), L("Consulta de Moedas"), L("TnMobDMMoeda"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCMoeda);

// The value of a currency on one date; always positive.
class TnMobDMCotacao : public TnDM<TnMobDMCotacao>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("FPRCOTACAO"), L("Cotações"), L("TnMobDCCotacao"), L("60 Moedas"), 20);
        r.Campo(L("CODIGOMOEDA")).Label(L("Moeda")).Lookup(L("TnMobDCMoeda"), L("CODIGOMOEDA"), L("NOMEMOEDA"));
        r.Campo(L("DATACOTACAO")).Label(L("Data"));
        r.Campo(L("VALORCOTACAO")).Label(L("Cotação"));
        return r;
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *m = Campo(L("CODIGOMOEDA"));
        if (m->IsNull() || !nDMSQLDataSet::PegarTemRegistro(L("FPRMOEDA"), L("CODIGOMOEDA = ?"), {m->AsInteger()}))
            throw EnField(L("CODIGOMOEDA"), L("Moeda não cadastrada."));
        if (Campo(L("VALORCOTACAO"))->IsNull() || !(Campo(L("VALORCOTACAO"))->AsDecimal() > Decimal()))
            throw EnField(L("VALORCOTACAO"), L("A cotação deve ser maior que zero."));
    }
};
KALVO_REGISTER_CLASS(TnMobDMCotacao);

class TnMobDCCotacao : public TnDM<TnMobDCCotacao>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("FPRCOTACAO"), L("Consulta de Cotações"), L("TnMobDMCotacao"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCCotacao);

class TnMobDMHistoricoCtb : public TnDM<TnMobDMHistoricoCtb>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("HISTORICOCTB"), L("Históricos Contábeis"), L("TnMobDCHistoricoCtb"),
                                              L("70 Contabilidade"), 10);
        r.Campo(L("CODIGOHISTCTB")).Label(L("Histórico")).AutoIncrementar();
        r.Campo(L("DESCRHISTCTB")).Label(L("Descrição"));
        return r;
    }
    // Macros sit between "[" and "]": the brackets must pair.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        int nivel = 0;
        for (QChar c : Campo(L("DESCRHISTCTB"))->AsString()) {
            nivel += c == u'[' ? 1 : c == u']' ? -1 : 0;
            if (nivel < 0 || nivel > 1)
                break;
        }
        if (nivel != 0)
            throw EnField(L("DESCRHISTCTB"), L("Histórico com macro mal formada: feche cada \"[\" com \"]\"."));
    }
};
KALVO_REGISTER_CLASS(TnMobDMHistoricoCtb);

class TnMobDCHistoricoCtb : public TnDM<TnMobDCHistoricoCtb>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("HISTORICOCTB"), L("Consulta de Históricos Contábeis"),
                                     L("TnMobDMHistoricoCtb"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCHistoricoCtb);

class TnMobDMTabFeriado : public TnDM<TnMobDMTabFeriado>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoCadastro(L("TABFERIADO"), L("Tabelas de Feriados"), L("TnMobDCTabFeriado"),
                                              L("80 Calendário"), 10);
        r.Campo(L("CODIGOTABFERIADO")).Label(L("Tabela")).AutoIncrementar();
        r.Campo(L("DESCRTABFERIADO")).Label(L("Descrição"));
        return r;
    }
    void DepoisConfigurar(TnFormModel &form) override
    {
        TnDMClientDataSet::DepoisConfigurar(form);
        CriarDetalhe(L("TnMobDMFeriado"), L("CODIGOTABFERIADO"), L("Feriados"));
    }
};
KALVO_REGISTER_CLASS(TnMobDMTabFeriado);

class TnMobDCTabFeriado : public TnDM<TnMobDCTabFeriado>
{
  public:
    static TnRecursoDM Recurso()
    {
        return nSuiteRecursoConsulta(L("TABFERIADO"), L("Consulta de Tabelas de Feriados"), L("TnMobDMTabFeriado"));
    }
};
KALVO_REGISTER_CLASS(TnMobDCTabFeriado);

class TnMobDMFeriado : public TnDM<TnMobDMFeriado>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("FERIADO");
        r.Caption = L("Feriados");
        r.Campo(L("CODIGOTABFERIADO"))
            .Label(L("Tabela"))
            .Lookup(L("TnMobDCTabFeriado"), L("CODIGOTABFERIADO"), L("DESCRTABFERIADO"));
        r.Campo(L("DATAFERIADO")).Label(L("Data"));
        r.Campo(L("DESCRFERIADO")).Label(L("Descrição"));
        return r;
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *t = Campo(L("CODIGOTABFERIADO"));
        if (t->IsNull() ||
            !nDMSQLDataSet::PegarTemRegistro(L("TABFERIADO"), L("CODIGOTABFERIADO = ?"), {t->AsInteger()}))
            throw EnField(L("CODIGOTABFERIADO"), L("Tabela de feriados não cadastrada."));
    }
};
KALVO_REGISTER_CLASS(TnMobDMFeriado);
