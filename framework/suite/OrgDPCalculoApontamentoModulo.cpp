// The organiser module's usage calculation, as far as billing uses it: for a usage configuration and a period, the
// items each company and establishment produced per office service, summed from the module's usage records
// (APONTAMENTOMODULO) into one row per company, establishment, service, user and module of nClientDataSet.
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Schema.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Users.h"

namespace
{

// One usage record: what a user of a module of the suite counted for a company and establishment on one day, typed,
// imported or counted by the module itself.
// clang-format off
TnTableDeclarer gApontamento([] {
    return TnTableDef(L("APONTAMENTOMODULO"))
        .Integer(L("SEQAPONTAMENTO"), true)
        .SmallInt(L("CODIGOCFGAPONT"), true)
        .Integer(L("CODIGOEMPRESA"), true)
        .Integer(L("CODIGOESTAB"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Date(L("DATAAPONTAMENTO"), true)
        .Integer(L("QTDADEDIGIT"))
        .Integer(L("QTDADEIMPORT"))
        .Integer(L("QTDADEAUTOM"))
        .SmallInt(L("CODIGOUSUARIO"))
        .SmallInt(L("CODIGOMODULO"))
        .String(L("NOMEMODULO"), 50)
        .Key({L("SEQAPONTAMENTO")})
        .Index(L("IAPONTAMENTOMODULO1"), {L("CODIGOCFGAPONT"), L("DATAAPONTAMENTO")});
});
// clang-format on

} // namespace

class TnOrgDPCalculoApontamentoModulo : public TnDMPowerParamGrid
{
  public:
    void DataModuleCreate() override
    {
        TnDMPowerParamGrid::DataModuleCreate();
        SetTransacaoExecucao(false);
        TnpqPowerParam &p = npqPowerParam();
        p.SetCaption(L("Cálculo de Apontamentos dos Módulos"));
        p.Add({.Alias = L("pDataIni"), .Caption = L("Data Inicial"), .Requerid = true, .Dicionario = L("DICDATA")});
        p.Add({.Alias = L("pDataFim"), .Caption = L("Data Final"), .Requerid = true, .Dicionario = L("DICDATA")});
        p.Add({.Alias = L("pQuebra"), .Caption = L("Quebra"), .ParType = npqptHidden});
        p.Add({.Alias = L("pCodigoCfgApont"), .Caption = L("Configuração Apontamento"), .Requerid = true});
        p.Add({.Alias = L("pInclusionEmpresa"), .Caption = L("Empresa")});
        p.Add({.Alias = L("pInclusionEstab"), .Caption = L("Estabelecimento")});
        p.Add({.Alias = L("pCarregarServicoEscrit"), .Caption = L("Carregar Serviço"), .ParType = npqptHidden});
        TnClientDataSet &ds = nClientDataSet();
        for (const char *f : {"CodigoEmpresa", "CodigoEstab", "CodigoServicoEscrit", "QtdadeDigit", "QtdadeImport",
                              "QtdadeAutom", "CodigoUsuario"})
            ds.AddField<TnIntegerField>(L(f));
        ds.AddField<TnStringField>(L("NomeUsuario"), 50);
        ds.AddField<TnIntegerField>(L("CodigoModulo"));
        ds.AddField<TnStringField>(L("NomeModulo"), 50);
        ds.CreateDataSet();
    }

    void Executar() override
    {
        TnDMPowerParamGrid::Executar();
        TnClientDataSet &ds = nClientDataSet();
        ds.EmptyDataSet();
        const QDate ini = Param(L("pDataIni")).GetAsDate();
        const QDate fim = Param(L("pDataFim")).GetAsDate();
        if (!ini.isValid() || !fim.isValid() || fim < ini)
            throw EnException(L("Período de apontamentos inválido."));
        QString sql = L("select CODIGOEMPRESA, CODIGOESTAB, CODIGOSERVICOESCRIT, sum(QTDADEDIGIT), "
                        "sum(QTDADEIMPORT), sum(QTDADEAUTOM), CODIGOUSUARIO, CODIGOMODULO, max(NOMEMODULO) "
                        "from APONTAMENTOMODULO where CODIGOCFGAPONT = ? and DATAAPONTAMENTO between ? and ?");
        QVariantList params{Param(L("pCodigoCfgApont")).GetAsIntegerDef(0), ini, fim};
        // Companies and establishments as codes and ranges ("1;3-5"); anything else is refused by the parser.
        for (const auto &[alias, coluna] :
             {std::pair{"pInclusionEmpresa", "CODIGOEMPRESA"}, std::pair{"pInclusionEstab", "CODIGOESTAB"}}) {
            const QString texto = Param(L(alias)).GetAsString().trimmed();
            if (texto.isEmpty())
                continue;
            const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), texto);
            sql += L(" and ") + c.sql;
            params += c.params;
        }
        sql += L(" group by CODIGOEMPRESA, CODIGOESTAB, CODIGOSERVICOESCRIT, CODIGOUSUARIO, CODIGOMODULO "
                 "order by CODIGOEMPRESA, CODIGOESTAB, CODIGOSERVICOESCRIT, CODIGOUSUARIO, CODIGOMODULO");
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
        const auto inteiro = [](const TnField *f) { return f->IsNull() ? 0 : f->AsInteger(); };
        for (r->First(); !r->Eof(); r->Next()) {
            QString nomeUsuario;
            if (!r->Fields(6)->IsNull())
                if (const auto u = nUsuarios().PegarUsuario(r->Fields(6)->AsInteger()))
                    nomeUsuario = u->nome.trimmed().isEmpty() ? u->login : u->nome;
            ds.AppendRow({inteiro(r->Fields(0)), inteiro(r->Fields(1)), inteiro(r->Fields(2)), inteiro(r->Fields(3)),
                          inteiro(r->Fields(4)), inteiro(r->Fields(5)),
                          r->Fields(6)->IsNull() ? QVariant() : QVariant(r->Fields(6)->AsInteger()),
                          nomeUsuario.left(50),
                          r->Fields(7)->IsNull() ? QVariant() : QVariant(r->Fields(7)->AsInteger()),
                          r->Fields(8)->AsString().left(50)});
        }
        ds.First();
    }
};

KALVO_REGISTER_CLASS(TnOrgDPCalculoApontamentoModulo);
