// Receipt and payables adjustment utilities over the financial module's engines, reached through their contracts.
#include "billing/processes/KalvoDPAjustarDadosContaReceber.h"

#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/IntegracaoRecebimentoCR.h"
#include "framework/contracts/MigracaoFinanceira.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Dialect.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

namespace A = KalvoServicoVariavelApoio;

namespace
{

const char *kSelectRecebimentos =
    "select rc.CODIGOESCRIT, rc.NUMERODCTOCR, rc.SEQCR, rc.DATARCTOCR, rc.VALORRCTOCR, rc.MULTARCTOCR, rc.JURORCTOCR, "
    "rc.DESCONTORCTOCR, rc.VALORTARIFA, rc.OBSERVRCTO, rc.CODIGOCAIXAPLANOCR, rc.CODIGOCAIXAPLANOCRMULTA, "
    "rc.CODIGOCAIXAPLANOCRJURO, rc.CODIGOCAIXAPLANOCRDCTO, rc.CODIGOCAIXAPLANOTARIFA, rc.CODIGOSERVICOESCRITDEV, "
    "sd.CODIGOCAIXAPLANO as PLANOSERVICODEV, cx.CODIGOCAIXAPLANO as PLANOCAIXA, cfg.CODIGOSERVICOESCRITTROCO, "
    "st.CODIGOCAIXAPLANO as PLANOTROCO, cfg.CODIGOCAIXAPLANORCTOMULTA, cfg.CODIGOCAIXAPLANORCTOJURO, "
    "cfg.CODIGOCAIXAPLANORCTODCTO, cfg.CODIGOCAIXAPLANORCTOTARIFA, cr.VALORCR "
    "from CONTARECEBIDA rc "
    "join CONTARECEBER cr on cr.CODIGOESCRIT = rc.CODIGOESCRIT and cr.NUMERODCTOCR = rc.NUMERODCTOCR "
    "left join SERVICOESCRIT sd on sd.CODIGOSERVICOESCRIT = rc.CODIGOSERVICOESCRITDEV "
    "left join CAIXACONTA cx on cx.CODIGOCAIXACONTA = rc.CODIGOCAIXACONTA "
    "left join CFGESCRITORIO cfg on cfg.CODIGOESCRIT = rc.CODIGOESCRIT "
    "left join SERVICOESCRIT st on st.CODIGOSERVICOESCRIT = cfg.CODIGOSERVICOESCRITTROCO "
    "where rc.CODIGOESCRIT = ? and rc.DATARCTOCR >= ? and not exists (select 1 from FPRACERTOCXFINCR f where "
    "f.CODIGOESCRIT = rc.CODIGOESCRIT and f.NUMERODCTOCR = rc.NUMERODCTOCR and f.SEQCR = rc.SEQCR) "
    "order by rc.CODIGOESCRIT, rc.NUMERODCTOCR, rc.SEQCR";

// A failure of one receipt before anything of it was written: it stays unintegrated, the run goes on.
class EnRecebimento : public EnException
{
  public:
    using EnException::EnException;
};

} // namespace

void TKalvoDPAjustarDadosContaReceber::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPAjustarDadosContaReceber"), L("00 Utilitários"), L("Ajustar Recebimentos"), 210);
}

void TKalvoDPAjustarDadosContaReceber::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetTransacaoExecucao(false); // the run's own: the log is written also after a failure
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Ajustar Recebimentos"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 1));
    p.Add({.Alias = L("pCodigoContaOrigemPadrao"),
           .Caption = L("Conta Origem Padrão"),
           .CtrlType = ntcLink,
           .Position = 2,
           .Requerid = true,
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("TnFprDCFPRCONTA"),
           .ConsultFields = L("CODIGOCONTA")});
    p.Add(A::ParamData(L("pDataInicial"), L("Data Inicial Recebimentos"), 3, true));
}

QString TKalvoDPAjustarDadosContaReceber::ArquivoLog()
{
    return QDir(TnSettings::Instance().DataDir()).filePath(L("tmp/Log_Ajustar_Dados_Recebimentos.txt"));
}

void TKalvoDPAjustarDadosContaReceber::Executar()
{
    TnDMPowerParam::Executar();
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const int contaPadrao = Param(L("pCodigoContaOrigemPadrao")).GetAsIntegerDef(0);
    const QDate inicio = Param(L("pDataInicial")).GetAsDate();
    if (!nDMSQLDataSet::PegarTemRegistro(L("FPRCONTA"), L("CODIGOCONTA = ? and TIPOCONTA = 2"), {contaPadrao}))
        throw EnException(L("Conta Padrão não existe ou não é analítica"));

    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(L(kSelectRecebimentos), {escrit, inicio});
    if (r->RecordCount() == 0) {
        MsgTree(tmAviso, L("Não existem recebimentos não integrados realizados a partir da data informada."));
        return;
    }

    QString log, erros;
    int falhas = 0, integrados = 0;
    auto escreverLog = [&] {
        if (log.isEmpty() && erros.isEmpty())
            return;
        if (falhas > 0)
            MsgTree(tmAviso, QString::number(falhas) + L(" recebimentos não puderam ser integrados."));
        QString texto = log;
        if (!erros.isEmpty())
            texto += L("\r\n\r\nErros:\r\n") + erros;
        const QString arquivo = ArquivoLog();
        QDir().mkpath(QFileInfo(arquivo).path());
        QSaveFile f(arquivo);
        if (f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) >= 0 && f.commit())
            MsgTree(tmInformacao, L("Informações em: ") + arquivo);
    };

    ConfigurarProgressoTotal(0, r->RecordCount(), L("Integrando Recebimentos..."));
    const std::unique_ptr<IKalvoIntegracaoRecebimentoCR> integracao =
        CriarDMNovoAs<IKalvoIntegracaoRecebimentoCR>(L("TKalvoIntegracaoFprRecebCR"));
    TnDMConexao &con = nDMConexao();
    try {
        TnTransacao t(con);
        r->First();
        const struct {
            const char *coluna, *rotulo;
        } contasCfg[] = {
            {"CODIGOCAIXAPLANORCTOMULTA", "Plano Despesa / Receita Multas Recebimentos"},
            {"CODIGOCAIXAPLANORCTOJURO", "Plano Despesa / Receita Juros Recebimentos"},
            {"CODIGOCAIXAPLANORCTODCTO", "Plano Despesa / Receita Descontos Recebimentos"},
            {"CODIGOCAIXAPLANORCTOTARIFA", "Plano Despesa / Receita Tarifa Recebimentos"},
        };
        for (const auto &c : contasCfg)
            if (r->FieldByName(L(c.coluna))->IsNull())
                throw EnException(L("Você deve informar uma conta no campo \"") + L(c.rotulo) +
                                  L("\" da configuração do escritório"));

        for (r->First(); !r->Eof(); r->Next()) {
            auto v = [&](const char *c) { return r->FieldByName(L(c))->Value(); };
            auto d = [&](const char *c) { return r->FieldByName(L(c))->AsDecimal(); };
            auto i = [&](const char *c, const char *alternativa = nullptr) {
                const QVariant x = v(c);
                if (!x.isNull())
                    return x.toInt();
                return alternativa ? v(alternativa).toInt() : 0;
            };
            const QString chave =
                v("CODIGOESCRIT").toString() + u'|' + v("NUMERODCTOCR").toString() + u'|' + v("SEQCR").toString();
            TnRecebimentoCR rec;
            rec.CodigoEscrit = i("CODIGOESCRIT");
            rec.NumeroDctoCR = v("NUMERODCTOCR").toString();
            rec.SeqCR = i("SEQCR");
            rec.DataRcto = r->FieldByName(L("DATARCTOCR"))->AsDate();
            rec.ValorBaixado = d("VALORRCTOCR").IsZero() ? d("DESCONTORCTOCR") : d("VALORRCTOCR") + d("DESCONTORCTOCR");
            rec.Multa = d("MULTARCTOCR");
            rec.Juro = d("JURORCTOCR");
            rec.Desconto = d("DESCONTORCTOCR");
            rec.Tarifa = d("VALORTARIFA");
            rec.Observacao = v("OBSERVRCTO").toString();
            rec.PlanoValor = v("CODIGOCAIXAPLANOCR").isNull() ? contaPadrao : i("CODIGOCAIXAPLANOCR");
            rec.ServicoDevolver = i("CODIGOSERVICOESCRITDEV");
            rec.PlanoMulta = i("CODIGOCAIXAPLANOCRMULTA", "CODIGOCAIXAPLANORCTOMULTA");
            rec.PlanoJuro = i("CODIGOCAIXAPLANOCRJURO", "CODIGOCAIXAPLANORCTOJURO");
            rec.PlanoDesconto = i("CODIGOCAIXAPLANOCRDCTO", "CODIGOCAIXAPLANORCTODCTO");
            rec.PlanoTarifa = i("CODIGOCAIXAPLANOTARIFA", "CODIGOCAIXAPLANORCTOTARIFA");
            rec.PlanoCaixa = i("PLANOCAIXA");
            QString transacao;
            try {
                if (d("VALORRCTOCR") > d("VALORCR")) { // the receipt includes change
                    if (v("CODIGOSERVICOESCRITDEV").isNull()) {
                        if (v("CODIGOSERVICOESCRITTROCO").isNull())
                            throw EnRecebimento(L("Não há serviço de troco configurado, tanto no recebimento quanto "
                                                  "na configuração do escritório"));
                        if (v("PLANOTROCO").isNull())
                            throw EnRecebimento(L("Serviço de troco ") + v("CODIGOSERVICOESCRITTROCO").toString() +
                                                L(" não tem conta associada"));
                        rec.PlanoServicoDevolver = i("PLANOTROCO");
                    } else {
                        if (v("PLANOSERVICODEV").isNull())
                            throw EnRecebimento(L("Serviço de troco ") + v("CODIGOSERVICOESCRITDEV").toString() +
                                                L(" não tem conta associada"));
                        rec.PlanoServicoDevolver = i("PLANOSERVICODEV");
                    }
                }
                // The engine books nothing of no value (a discount alone): said here, before it spoils the run.
                if ((rec.ValorBaixado + rec.Juro + rec.Multa - rec.Desconto - rec.Tarifa).Sign() <= 0)
                    throw EnRecebimento(L("O recebimento não tem valor a integrar (valor, juros e multa menos "
                                          "desconto e tarifa)."));
                try {
                    integracao->Importar(rec);
                } catch (const EnException &e) {
                    throw EnRecebimento(e.Message());
                }
                // A failure while booking leaves the database transaction unusable: it ends the whole run.
                transacao = QString::number(integracao->SalvarTransacao());
                ++integrados;
            } catch (const EnRecebimento &e) {
                ++falhas;
                erros += chave + L(":   ") + e.Message() + L("\r\n");
            }
            log += chave + u'|' + transacao + L("\r\n");
            IncProgressoTotal();
        }
        t.Commit();
        MsgTree(tmSucesso, L("Concluído!"));
    } catch (const EnAbort &) {
        throw;
    } catch (const EnException &e) {
        // Rolled back: nothing of this run stays.
        MsgTree(tmErro, e.Message());
        MsgTree(tmAviso, L("Nenhum recebimento foi integrado."));
        (void)integrados;
    }
    escreverLog();
}

// ---------------------------------------------------------------- payables migration

void TKalvoDPAjustarDadosContaPagarConv::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPAjustarDadosContaPagarConv"), L("00 Utilitários"),
                                    L("Ajustar Contas a Pagar"), 200);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPAjustarDadosContaPagarConv::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetTransacaoExecucao(false); // the indexes go outside the migration's transaction
    SetMsgTreeExibir(true);
    npqPowerParam().SetCaption(L("Ajustar Contas a Pagar"));
}

void TKalvoDPAjustarDadosContaPagarConv::Executar()
{
    TnDMPowerParam::Executar();
    // The migration is looked up first: without it nothing is touched.
    if (!nClasseDisponivel(L("TKalvoMigracaoContasPagar")))
        throw EnException(L("A migração de contas a pagar (TKalvoMigracaoContasPagar) não está disponível nesta "
                            "instalação."));
    TnDMConexao &con = nDMConexao();
    struct TnIndice {
        const char *nome, *tabela, *colunas;
    };
    const TnIndice indices[] = {
        {"IXCONTAPAGARBACKUP", "CONTAPAGARBACKUP", "CODIGOESCRIT, NUMERODCTOCP, CODIGOPESSOA"},
        {"IXCONTAPAGABACKUP", "CONTAPAGABACKUP", "CODIGOESCRIT, NUMERODCTOCP, CODIGOPESSOA, SEQCP"},
    };
    QList<const TnIndice *> criados;
    for (const TnIndice &ix : indices)
        if (con.Dialect().TableExists(con, L(ix.tabela))) {
            Nutildb::ExecutarSQLDireto(L("create index %1 on %2 (%3)").arg(L(ix.nome), L(ix.tabela), L(ix.colunas)));
            criados << &ix;
        }
    const auto remover = qScopeGuard([&] {
        for (const TnIndice *ix : criados) {
            try {
                Nutildb::ExecutarSQLDireto(L("drop index %1").arg(L(ix->nome)));
            } catch (const EnException &e) {
                MsgTree(tmAviso, e.Message());
            }
        }
    });
    const std::unique_ptr<IKalvoMigracaoFinanceira> migracao =
        CriarDMNovoAs<IKalvoMigracaoFinanceira>(L("TKalvoMigracaoContasPagar"));
    TnTransacao t(con);
    migracao->Migrar();
    t.Commit();
    MsgTree(tmSucesso, L("Concluído."));
}

KALVO_REGISTER_CLASS(TKalvoDPAjustarDadosContaReceber);
KALVO_REGISTER_CLASS(TKalvoDPAjustarDadosContaPagarConv);
