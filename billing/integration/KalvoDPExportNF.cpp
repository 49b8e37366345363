// "Exportar Notas Fiscais": the destination connection, the tables in their order and conditions, copied by the
// transfer engine in one transaction of the destination.
#include "billing/integration/KalvoDPExportNF.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/data/Transf.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/ParamComum.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace
{
const QStringList kColunasCfg = {QStringLiteral("CODIGOHISTCTBCLIENTE"),
                                 QStringLiteral("COMPLHISTCTBCLIENTE"),
                                 QStringLiteral("CODIGOHISTCTBFORN"),
                                 QStringLiteral("COMPLHISTCTBFORN"),
                                 QStringLiteral("CODIGOHISTCTBCLIENTERECEB"),
                                 QStringLiteral("COMPLHISTCTBCLIENTERECEB"),
                                 QStringLiteral("CODIGOHISTCTBFORNRECEB"),
                                 QStringLiteral("COMPLHISTCTBFORNRECEB"),
                                 QStringLiteral("CODIGOCAIXAPLANOPGTO"),
                                 QStringLiteral("CODIGOCAIXAPLANOPGTOMULTA"),
                                 QStringLiteral("CODIGOCAIXAPLANOPGTOJURO"),
                                 QStringLiteral("CODIGOCAIXAPLANOPGTODCTO"),
                                 QStringLiteral("CODIGOCAIXAPLANORCTOMULTA"),
                                 QStringLiteral("CODIGOCAIXAPLANORCTOJURO"),
                                 QStringLiteral("CODIGOCAIXAPLANORCTODCTO"),
                                 QStringLiteral("CODIGOCAIXAPLANORCTOTARIFA"),
                                 QStringLiteral("CODIGOIMPOSTOIRRF"),
                                 QStringLiteral("VARIACAOIMPOSTOIRRF"),
                                 QStringLiteral("CODIGOTABCTBFINIRRF"),
                                 QStringLiteral("CODIGOIMPOSTOINSS"),
                                 QStringLiteral("VARIACAOIMPOSTOINSS"),
                                 QStringLiteral("CODIGOTABCTBFININSS"),
                                 QStringLiteral("CODIGOIMPOSTOCSLL"),
                                 QStringLiteral("VARIACAOIMPOSTOCSLL"),
                                 QStringLiteral("CODIGOTABCTBFINCSLL"),
                                 QStringLiteral("CODIGOIMPOSTOPIS"),
                                 QStringLiteral("CODIGOIMPOSTOISS"),
                                 QStringLiteral("VARIACAOIMPOSTOISS"),
                                 QStringLiteral("VARIACAOIMPOSTOPIS"),
                                 QStringLiteral("CODIGOTABCTBFINPIS"),
                                 QStringLiteral("CODIGOIMPOSTOCOFINS"),
                                 QStringLiteral("VARIACAOIMPOSTOCOFINS"),
                                 QStringLiteral("CODIGOTABCTBFINCOFINS"),
                                 QStringLiteral("CODIGOIMPOSTOPISCOFINSCSLL"),
                                 QStringLiteral("VARIACAOIMPOSTOPISCOFINSCSLL"),
                                 QStringLiteral("CODIGOTABCTBFINISSRETIDO")};
} // namespace

TKalvoDPExportNF::TKalvoDPExportNF() = default;
TKalvoDPExportNF::~TKalvoDPExportNF() = default;

void TKalvoDPExportNF::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("110 Arquivos");
    m.caption = L("Exportar Notas Fiscais");
    m.index = 5;
    d.Menus = {m};
    d.VerificaSelecao = PegarVerificaSelecao();
    nGerarActionsRecurso(list, host, L("TKalvoDPExportNF"), d, QString());
}

void TKalvoDPExportNF::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // The copy is one transaction of the destination; the suite's own database is only read.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Exportar Notas Fiscais"));
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Requerid = true,
           .Dicionario = L("CODIGOESCRIT"),
           .ConsultMultSelect = true});
    const nParamComum::TnPeriodo periodo = nParamComum::AdicionarPeriodo(p, 0, 0);
    periodo.Inicial.SetHint(L("Data Inicial"));
    periodo.Final.SetHint(L("Data Final"));
    p.Add({.Alias = L("pArquivo"),
           .Caption = L("Banco de dados"),
           .Requerid = true,
           .Hint = L("Informe o nome do arquivo de conexão"),
           .CaptionSeparador = L("Informações sobre a conexão DESTINO")});
    p.Add({.Alias = L("pUsuario"), .Caption = L("Usuário"), .Hint = L("Informe o nome do usuário de conexão")});
    p.Add({.Alias = L("pSenha"),
           .Caption = L("Senha"),
           .Hint = L("Informe a senha de conexão"),
           .Propriedades = L("Senha=1")});
    p.Add({.Alias = L("pBanco"),
           .Caption = L("Tipo do Banco"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Oracle=0;FireBird=1;PostgreSQL=2;SQLite=3;"),
           .Requerid = true,
           .Value = L("3"),
           .Hint = L("Informe o banco de dados")});
}

void TKalvoDPExportNF::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    CodigoEscrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    DataInicial = Param(L("pDataInicial")).GetAsDate();
    DataFinal = Param(L("pDataFinal")).GetAsDate();
    Arquivo = Param(L("pArquivo")).GetAsString().trimmed();
    Usuario = Param(L("pUsuario")).GetAsString().trimmed();
    // A password is taken as typed: blanks may be part of it.
    Senha = Param(L("pSenha")).GetAsString();
    Banco = Nutil::VarToIntDef(Param(L("pBanco")).GetAsString().trimmed(), 0);
}

void TKalvoDPExportNF::Cancelar()
{
    if (FTransf)
        FTransf->Abortar();
}

void TKalvoDPExportNF::ConnectOldBanco()
{
    try {
        if (Banco == 0 || Banco == 1)
            throw EnException(L("O banco de dados %1 não está disponível nesta instalação; use PostgreSQL ou SQLite.")
                                  .arg(Banco == 0 ? L("Oracle") : L("FireBird")));
        TnConnectionParams c;
        if (Banco == 3) {
            c.kind = TnTipoCon::SQLite;
            c.file = Arquivo;
            // An SQLite file is never created by the export: it must be a converted database.
            if (!QFileInfo::exists(Arquivo))
                throw EnException(L("Arquivo %1 não encontrado.").arg(Arquivo));
        } else {
            // "database" or "database@host[:port]"; without a host, the server of the program's own database.
            const TnConnectionParams &proprio = nDMConexao().CurrentParams();
            c.kind = TnTipoCon::PostgreSQL;
            c.host = proprio.kind == TnTipoCon::PostgreSQL ? proprio.host : L("localhost");
            c.port = proprio.kind == TnTipoCon::PostgreSQL ? proprio.port : 5432;
            QString banco = Arquivo;
            if (banco.contains(u'@')) {
                const QString servidor = banco.section(u'@', 1);
                banco = banco.section(u'@', 0, 0);
                c.host = servidor.section(u':', 0, 0);
                if (servidor.contains(u':'))
                    c.port = Nutil::VarToIntDef(servidor.section(u':', 1), 5432);
            }
            c.database = banco;
            c.user = Usuario;
            c.password = Senha;
        }
        auto con = std::make_unique<TnDMConexao>();
        con->Open(c);
        // Another schema version would take rows into columns that mean something else.
        const QVariant origem = nDMSQLDataSet::PegarValorCampo(L("VERSAO"), L("DADO"), L("CHAVE = 'KALVO'"));
        QVariant destino;
        try {
            destino = nDMSQLDataSet::PegarValorCampo(L("VERSAO"), L("DADO"), L("CHAVE = 'KALVO'"), {}, con.get());
        } catch (const EnException &) {
        }
        if (destino.isNull() || destino.toString().trimmed() != origem.toString().trimmed())
            throw EnException(L("O banco de destino tem a versão de esquema %1 e este programa a %2: exportação "
                                "recusada.")
                                  .arg(destino.isNull() ? L("(nenhuma)") : destino.toString().trimmed(),
                                       origem.toString().trimmed()));
        FSqlConnectionDestino = std::move(con);
    } catch (const EnException &e) {
        throw EnException(L("Ocorreu um problema com a nova conexão!\r\nMsg Original: \r\n") + e.Message());
    }
}

void TKalvoDPExportNF::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each row copied into the destination (or found there already) is an item
    ConnectOldBanco();
    const auto fechar = qScopeGuard([this] { FSqlConnectionDestino.reset(); });
    CarregarExportacao();
}

void TKalvoDPExportNF::CarregarExportacao()
{
    struct Tabela {
        const char *nome;
        const char *sql;
        bool porNota;
    };
    static const Tabela tabelas[] = {
        {"FPRCFGCONTA", " select * from FPRCFGCONTA", false},
        {"FPRCONTA", "select * from FPRCONTA", false},
        {"SERVICOESCRIT", "select * from SERVICOESCRIT", false},
        {"BANCO", "select * from BANCO", false},
        {"AGENCIA", "select * from AGENCIA", false},
        {"CAIXACONTA", "select * from CAIXACONTA", false},
        // The clients (kept here as finance persons with their client data) of the period's invoices.
        {"PESSOAFINANCEIRO",
         "select c.* from PESSOAFINANCEIRO c where c.CODIGOPESSOAFIN in (select sn.CODIGOCLIENTE "
         "from SERVICONOTA sn where sn.DATAEMISSAONS between ? and ? %1 )",
         true},
        {"PESSOAFINCLIENTE",
         "select c.* from PESSOAFINCLIENTE c where c.CODIGOPESSOAFIN in (select sn.CODIGOCLIENTE "
         "from SERVICONOTA sn where sn.DATAEMISSAONS between ? and ? %1 )",
         true},
        {"ESCRITORIO", "select * from ESCRITORIO", false},
        {"CFGESCRITORIO", "select * from CFGESCRITORIO", false},
        {"SERVICONOTA", "select * from SERVICONOTA sn where sn.DATAEMISSAONS between ? and ? %1 ", true},
        {"SERVICONOTAITEM",
         "select sni.* from SERVICONOTAITEM sni join SERVICONOTA sn on sni.CODIGOESCRIT = "
         "sn.CODIGOESCRIT and sni.SERIENS = sn.SERIENS and sni.NUMERONS = sn.NUMERONS where "
         "sn.DATAEMISSAONS between ? and ? %1 ",
         true},
        {"IMPOSTOGRUPO", "select * from IMPOSTOGRUPO", false},
        {"IMPOSTO", "select * from IMPOSTO", false},
        {"SERVICONOTAIMPOSTO",
         "select sni.* from SERVICONOTAIMPOSTO sni join SERVICONOTA sn on sni.CODIGOESCRIT = "
         "sn.CODIGOESCRIT and sni.SERIENS = sn.SERIENS and sni.NUMERONS = sn.NUMERONS where "
         "sn.DATAEMISSAONS between ? and ? %1 ",
         true},
        {"CONTARECEBER",
         "select cr.* from CONTARECEBER cr join SERVICONOTA sn on cr.CODIGOESCRIT = sn.CODIGOESCRIT "
         "and cr.SERIENS = sn.SERIENS and cr.NUMERONS = sn.NUMERONS where cr.NUMERONS is not null and "
         "sn.DATAEMISSAONS between ? and ? %1 ",
         true}};
    // The office selection as a condition of parsed codes (bound values, never typed text).
    QString condicao;
    QVariantList parCondicao;
    if (!CodigoEscrit.isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("sn.CODIGOESCRIT"), CodigoEscrit);
        condicao = L("and ") + c.sql;
        parCondicao = c.params;
    }
    QStringList colunas{L("PessoaFinanceiro.CodigoEmpresa=."), L("PessoaFinanceiro.CodigoEstab=."),
                        L("PessoaFinanceiro.CodigoPessoa=."), L("Escritorio.CodigoEmpresa=."),
                        L("Escritorio.CodigoEstab=.")};
    for (const QString &c : kColunasCfg)
        colunas << L("CFGESCRITORIO.") + c + L("=.");
    colunas << L("IMPOSTO.CODIGOMOEDA=.");

    TnTransf transf(this);
    FTransf = &transf;
    const auto fim = qScopeGuard([this] {
        FTransf = nullptr;
        Progresso().OnCancelar = nullptr;
        Progresso().SetCancelavel(false);
        SetProgressoVisivel(false);
    });
    // The window's "Cancelar" stops the copy at the next row; the destination's transaction is then rolled back.
    Progresso().MostrarMultiplo();
    Progresso().SetCancelavel(true);
    Progresso().OnCancelar = [&transf] { transf.Abortar(); };
    transf.OnMensagem = [this](const QString &t) { MsgTree(tmErro, t); };
    transf.OnProgresso = [this](int feitos, int total) {
        Progresso().SetProgressoParcial(total > 0 ? feitos * 100 / total : 100);
    };
    transf.SetIgnorarExistentes(true);
    transf.SetColunas(colunas);
    transf.SetOrigem(&nDMConexao());
    transf.SetDestino(FSqlConnectionDestino.get());
    ConfigurarProgressoTotal(0, int(std::size(tabelas)), L("Exportando..."));
    TnDMConexao &destino = *FSqlConnectionDestino;
    destino.StartTransaction();
    int linhas = 0;
    try {
        for (const Tabela &t : tabelas) {
            Progresso().SetTextoTotal(L(t.nome));
            IncProgressoTotal();
            // A table this installation does not keep (tax groups) has nothing to copy.
            if (!TnSchema::Instance().Find(L(t.nome)))
                continue;
            if (transf.Abortado())
                throw EnAbort();
            const bool mestreEscritorio = qstrcmp(t.nome, "ESCRITORIO") == 0 || qstrcmp(t.nome, "CFGESCRITORIO") == 0;
            // The office and its configuration carry this export's values over those already there.
            transf.SetSubstituirExistentes(mestreEscritorio);
            QVariantList par;
            QString sql = L(t.sql);
            if (t.porNota) {
                sql = sql.arg(condicao);
                par = QVariantList{DataInicial, DataFinal} + parCondicao;
            }
            transf.Configurar(sql, L(t.nome), par);
            Progresso().ConfigurarProgressoParcial(0, 100, L(t.nome));
            try {
                linhas += transf.Transferir();
            } catch (const EnAbort &) {
                throw;
            } catch (const EnException &e) {
                throw EnException(L("Ocorreu um problema durante a exportação dos dados!\r\nMsg Original: \r\n") +
                                  e.Message());
            }
        }
        destino.Commit();
        ItemGravado(linhas);
    } catch (const EnAbort &) {
        destino.RollBack();
        MsgTree(tmAviso, L("Abortado pelo usuário!"));
        MsgTree(tmAviso, L("Nada foi gravado no banco de destino."));
        return;
    } catch (...) {
        destino.RollBack();
        throw;
    }
    MsgTree(tmSucesso, L("Concluído: %1 registros exportados.").arg(linhas));
}

KALVO_REGISTER_CLASS(TKalvoDPExportNF);
