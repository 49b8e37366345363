// Companies, establishments and accounting offices; an office is a finance person under its own code.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/suite/SuiteDados.h"
#include "framework/suite/SuiteRecurso.h"
#include "framework/suite/SuiteRegistro.h"

// A company of the group (EMPRESA).
class TnMobDMEmpresaGrupo : public TnDM<TnMobDMEmpresaGrupo>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("EMPRESA");
        r.Caption = L("Empresas");
        r.CadCons = L("TnMobDCEmpresaGrupo");
        r.Menu({kSuiteHost}, nSuiteCategoria(L("20 Empresas")), L("Empresas"), 10);
        r.Campo(L("CODIGOEMPRESA")).Label(L("Empresa")).AutoIncrementar();
        r.Campo(L("NOMEEMPRESA")).Label(L("Nome")).Requerido();
        return r;
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        if (Campo(L("NOMEEMPRESA"))->AsString().trimmed().isEmpty())
            throw EnField(L("NOMEEMPRESA"), L("Informe o nome da empresa."));
    }
};
KALVO_REGISTER_CLASS(TnMobDMEmpresaGrupo);

// An establishment: its CNPJ (or CPF), and its municipality by state and the
// suite's number within the state (CODIGOMUNIC), as the fiscal modules join it.
class TnMobDMEstab : public TnDM<TnMobDMEstab>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("ESTAB");
        r.Caption = L("Estabelecimentos");
        r.CadCons = L("TnMobDCEstab");
        r.Menu({kSuiteHost}, nSuiteCategoria(L("20 Empresas")), L("Estabelecimentos"), 20);
        r.Campo(L("CODIGOEMPRESA"))
            .Label(L("Empresa"))
            .Lookup(L("TnMobDCEmpresaGrupo"), L("CODIGOEMPRESA"), L("NOMEEMPRESA"));
        r.Campo(L("CODIGOESTAB")).Label(L("Estabelecimento")).AutoIncrementar();
        r.Campo(L("NOMEESTAB")).Label(L("Nome")).Requerido();
        r.Campo(L("NOMEESTABCOMPLETO")).Label(L("Razão Social"));
        r.Campo(L("NOMEFANTASIA")).Label(L("Nome Fantasia"));
        r.Campo(L("TIPOINSCR")).Label(L("Tipo Inscrição")).Combo({L("CPF=1"), L("CNPJ=2")}).Requerido();
        r.Campo(L("INSCRFEDERAL")).Label(L("CNPJ/CPF")).Requerido();
        r.Campo(L("INSCRESTAD")).Label(L("Inscrição Estadual"));
        r.Campo(L("INSCRMUNIC")).Label(L("Inscrição Municipal"));
        r.Campo(L("CODIGOTIPOLOGRAD"))
            .Label(L("Tipo Logradouro"))
            .Lookup(L("TnMobDCTipoLogradouro"), L("CODIGOTIPOLOGRAD"), L("DESCRTIPOLOGRAD"));
        r.Campo(L("ENDERECOESTAB")).Label(L("Endereço"));
        r.Campo(L("NUMENDERESTAB")).Label(L("Número"));
        r.Campo(L("COMPLENDERESTAB")).Label(L("Complemento"));
        r.Campo(L("BAIRROENDERESTAB")).Label(L("Bairro"));
        r.Campo(L("CEPENDERESTAB")).Label(L("CEP"));
        r.Campo(L("SIGLAESTADO"))
            .Label(L("UF"))
            .Requerido()
            .Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"));
        r.Campo(L("CODIGOMUNIC"))
            .Label(L("Município"))
            .Requerido()
            .Lookup(L("TnMobDCMunicipio"), L("SIGLAESTADO;CODIGOMUNIC"), L("NOMEMUNIC"));
        r.Campo(L("CODIGOTABFERIADO"))
            .Label(L("Tabela de Feriados"))
            .Lookup(L("TnMobDCTabFeriado"), L("CODIGOTABFERIADO"), L("DESCRTABFERIADO"));
        return r;
    }
    void ConfigurarAutoValor(TnField *sender) override
    {
        TnDMClientDataSet::ConfigurarAutoValor(sender);
        if (!sender && !Campo(L("SIGLAESTADO"))->IsNull())
            Campo(L("SIGLAESTADO"))->SetAsString(Campo(L("SIGLAESTADO"))->AsString().toUpper());
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *emp = Campo(L("CODIGOEMPRESA"));
        if (emp->IsNull() || !nDMSQLDataSet::PegarTemRegistro(L("EMPRESA"), L("CODIGOEMPRESA = ?"), {emp->AsInteger()}))
            throw EnField(L("CODIGOEMPRESA"), L("Empresa não cadastrada."));
        const int tipo = Campo(L("TIPOINSCR"))->AsInteger();
        if (tipo != 1 && tipo != 2)
            throw EnField(L("TIPOINSCR"), L("Tipo de inscrição inválido: informe CPF ou CNPJ."));
        if (Campo(L("INSCRFEDERAL"))->AsString().trimmed().isEmpty())
            throw EnField(L("INSCRFEDERAL"), tipo == 1 ? L("Informe o CPF.") : L("Informe o CNPJ."));
        nSuiteDados::ValidarInscricao(L("INSCRFEDERAL"), tipo, Campo(L("INSCRFEDERAL"))->AsString());
        const QString uf = Campo(L("SIGLAESTADO"))->AsString();
        nSuiteDados::ValidarSiglaEstado(L("SIGLAESTADO"), uf);
        if (!nDMSQLDataSet::PegarTemRegistro(L("MUNICIPIO"), L("SIGLAESTADO = ? and CODIGOMUNIC = ?"),
                                             {uf, Campo(L("CODIGOMUNIC"))->AsInteger()}))
            throw EnField(L("CODIGOMUNIC"), L("Município não cadastrado no estado \"%1\".").arg(uf));
    }
};
KALVO_REGISTER_CLASS(TnMobDMEstab);

// The accounting office (ESCRITORIO), on one establishment. The office is also
// the finance person of the same code: it is made from the establishment when
// missing, and a code already held by another person is refused.
class TnMobDMEMPRESA : public TnDM<TnMobDMEMPRESA>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = L("ESCRITORIO");
        r.Caption = L("Escritório");
        r.CadCons = L("nMobDCEmpresa");
        r.Menu({kSuiteHost}, nSuiteCategoria(L("20 Empresas")), L("Escritórios"), 30);
        r.Campo(L("CODIGOESCRIT")).Label(L("Escritório"));
        r.Campo(L("NOMEESCRIT")).Label(L("Nome")).Requerido();
        r.Campo(L("CODIGOEMPRESA"))
            .Label(L("Empresa"))
            .Requerido()
            .Lookup(L("TnMobDCEmpresaGrupo"), L("CODIGOEMPRESA"), L("NOMEEMPRESA"));
        r.Campo(L("CODIGOESTAB"))
            .Label(L("Estabelecimento"))
            .Requerido()
            .Lookup(L("TnMobDCEstab"), L("CODIGOEMPRESA;CODIGOESTAB"), L("NOMEESTAB"));
        r.Campo(L("DATAINICIALFATUSU")).Label(L("Faturamento Usuário: Data Inicial"));
        r.Campo(L("DATAFINALFATUSU")).Label(L("Faturamento Usuário: Data Final"));
        r.Campo(L("CODIGOTRIBMUNICSERVICO")).Label(L("Código Tributação Municipal"));
        return r;
    }

    // A new office takes the first code free both as an office and as a person.
    void nClientDataSetAfterInsert() override
    {
        TnDMClientDataSet::nClientDataSetAfterInsert();
        const int a = nDMSQLDataSet::PegarProximoCodigoInt(L("ESCRITORIO"), L("CODIGOESCRIT"));
        const int b = nDMSQLDataSet::PegarProximoCodigoInt(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN"));
        Campo(L("CODIGOESCRIT"))->SetAsInteger(std::max(a, b));
    }
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        const TnField *cod = Campo(L("CODIGOESCRIT"));
        if (cod->IsNull() || cod->AsInteger() <= 0)
            throw EnField(L("CODIGOESCRIT"), L("Código do escritório inválido."));
        if (Campo(L("NOMEESCRIT"))->AsString().trimmed().isEmpty())
            throw EnField(L("NOMEESCRIT"), L("Informe o nome do escritório."));
        const QVariant estab = nDMSQLDataSet::PegarValorCampo(
            L("ESTAB"), L("TIPOINSCR, INSCRFEDERAL"), L("CODIGOEMPRESA = ? and CODIGOESTAB = ?"),
            {Campo(L("CODIGOEMPRESA"))->AsInteger(), Campo(L("CODIGOESTAB"))->AsInteger()});
        if (estab.isNull())
            throw EnField(L("CODIGOESTAB"), L("Estabelecimento não cadastrado."));
        const QString inscEstab = Nutil::LimparStrToAlphaNumeric(estab.toList().value(1).toString()).toUpper();
        const QVariant pessoa = nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("INSCFEDERAL"),
                                                               L("CODIGOPESSOAFIN = ?"), {cod->AsInteger()});
        if (!pessoa.isNull() && Nutil::LimparStrToAlphaNumeric(pessoa.toString()).toUpper() != inscEstab)
            throw EnField(L("CODIGOESCRIT"),
                          L("O código %1 já pertence a outra pessoa: escolha outro código para o escritório.")
                              .arg(cod->AsInteger()));
    }
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *p, TnClientDataSet *src, TnDelta &d,
                                           TnUpdateKind k) override
    {
        TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(p, src, d, k);
        if (k == ukDelete)
            return;
        const QVariant codigo = PegarValorDelta(d, L("CODIGOESCRIT"));
        const QVariant empresa = PegarValorDelta(d, L("CODIGOEMPRESA"));
        const QVariant estab = PegarValorDelta(d, L("CODIGOESTAB"));
        if (nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {codigo}, &Conexao())) {
            Nutildb::ExecutarSQLDireto(L("update PESSOAFINANCEIRO set NOME = ?, CODIGOEMPRESA = ?, CODIGOESTAB = ? "
                                         "where CODIGOPESSOAFIN = ?"),
                                       {PegarValorDelta(d, L("NOMEESCRIT")), empresa, estab, codigo}, &Conexao());
            return;
        }
        const QVariantList e =
            nDMSQLDataSet::PegarValorCampo(L("ESTAB"), L("TIPOINSCR, INSCRFEDERAL, NOMEFANTASIA"),
                                           L("CODIGOEMPRESA = ? and CODIGOESTAB = ?"), {empresa, estab}, &Conexao())
                .toList();
        Nutildb::ExecutarSQLDireto(
            L("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, NOME, APELIDO, "
              "TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO, SEQUENCIA) values (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {codigo, empresa, estab, PegarValorDelta(d, L("NOMEESCRIT")), e.value(2), e.value(0),
             Nutil::LimparStrToAlphaNumeric(e.value(1).toString()).toUpper(), Nutil::Date()},
            &Conexao());
    }
};
KALVO_REGISTER_CLASS(TnMobDMEMPRESA);
KALVO_REGISTER_ALIAS(TnMobDMEMPRESA, "nMobDMEmpresa");

// The office browse, also known as the company browse: code, name, company and establishment.
class nMobDCEmpresa : public TnDM<nMobDCEmpresa>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("ESCRITORIO"), L("Consulta de Escritórios"), L("TnMobDMEMPRESA"));
        r.Campo(L("CODIGOESCRIT")).Label(L("Escritório"));
        r.Campo(L("NOMEESCRIT")).Label(L("Nome"));
        r.Campo(L("CODIGOEMPRESA")).Label(L("Empresa"));
        r.Campo(L("CODIGOESTAB")).Label(L("Estabelecimento"));
        return r;
    }
};
KALVO_REGISTER_CLASS(nMobDCEmpresa);
KALVO_REGISTER_ALIAS(nMobDCEmpresa, "TnMobDCEmpresa");

// Offices by the name of their person (NOME).
class nMobDCEscritorio : public TnDM<nMobDCEscritorio>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.TipoForm = ntfConGrid;
        r.Caption = L("Consulta de Escritórios");
        r.CadCons = L("TnMobDMEMPRESA");
        r.CommandText = L("select t_t.CODIGOESCRIT, coalesce(PF.NOME, t_t.NOMEESCRIT) as NOME, PF.INSCFEDERAL, "
                          "t_t.CODIGOEMPRESA, t_t.CODIGOESTAB "
                          "from ESCRITORIO t_t left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = t_t.CODIGOESCRIT "
                          "order by t_t.CODIGOESCRIT");
        r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Tipagem(TnFieldType::Integer);
        r.Campo(L("NOME")).Label(L("Nome")).Tipagem(TnFieldType::String, 100);
        r.Campo(L("INSCFEDERAL")).Label(L("CNPJ/CPF")).Tipagem(TnFieldType::String, 18);
        r.Campo(L("CODIGOEMPRESA")).Label(L("Empresa")).Tipagem(TnFieldType::SmallInt);
        r.Campo(L("CODIGOESTAB")).Label(L("Estabelecimento")).Tipagem(TnFieldType::SmallInt);
        return r;
    }
    QString ChavePrimaria() const override { return L("CODIGOESCRIT"); }
};
KALVO_REGISTER_CLASS(nMobDCEscritorio);
KALVO_REGISTER_ALIAS(nMobDCEscritorio, "TnMobDCEscritorio");

class TnMobDCEmpresaGrupo : public TnDM<TnMobDCEmpresaGrupo>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("EMPRESA"), L("Consulta de Empresas"), L("TnMobDMEmpresaGrupo"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TnMobDCEmpresaGrupo);

class TnMobDCEstab : public TnDM<TnMobDCEstab>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r = nSuiteRecursoConsulta(L("ESTAB"), L("Consulta de Estabelecimentos"), L("TnMobDMEstab"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TnMobDCEstab);
