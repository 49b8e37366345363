// The regeneration of the financial module's accounting data: deletion and both routes in one transaction.
#include "financial/ledger/FprDPGerarIntegracaoContabil.h"

#include "financial/ledger/FprDPGerarContabilizacao.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/ConclusaoAnteriores.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"

#include <QSet>
#include <functional>

namespace
{
const char *const kNaoContabiliza = "Escritório Selecionado está Configurado para não Contabilizar.";
// Keys bound per statement.
constexpr int kChavesPorComando = 500;

// Runs `comando` over the office's keys, a bounded number at a time: "%1" in it takes the placeholders, the
// office is bound first.
void PorLotes(int escrit, const QList<qint64> &chaves,
              const std::function<void(const QString &, const QVariantList &)> &comando)
{
    // 1200 keys make batches of 500, 500 and 200. With no keys the command never runs, so no
    // statement is built with an empty "in ()".
    for (qsizetype i = 0; i < chaves.size(); i += kChavesPorComando) {
        QStringList marcas;
        // The parameters start afresh with the office in each batch, so a statement must have its
        // CODIGOESCRIT placeholder before the key list.
        QVariantList params{escrit};
        for (qint64 c : chaves.mid(i, kChavesPorComando)) {
            marcas << L("?");
            params << c;
        }
        comando(marcas.join(L(", ")), params);
    }
}

// No row and a null value both count as 0, meaning that the office does not account. The number
// itself matters to MontarListas, where 2 in FPRCFGFINANCEIRO selects the cash basis.
int Switch(const char *tabela, int escrit)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L(tabela), L("CONTABILIZA"), L("CODIGOESCRIT = ?"), {escrit});
    return v.isNull() ? 0 : v.toInt();
}
} // namespace

void TnFprDPGerarIntegracaoContabil::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    // The same window is registered once per group of hosts, and just the menu caption differs.
    for (const auto &[hosts, caption] : std::initializer_list<std::pair<TnPerModulos, const char *>>{
             {{7, 51}, "Gerar Dados Contábeis no Financeiro"},
             {{53}, "Gerar Dados Contábeis no Vendas"},
             {{54}, "Gerar Dados Contábeis no Incorporação"}}) {
        TnMenuRecurso m;
        m.hosts = hosts;
        m.categoria = L("05 Utilitários\\");
        m.caption = L(caption);
        m.index = 3;
        m.separador = true;
        d.Menus.append(m);
    }
    nGerarActionsRecurso(list, host, L("TnFprDPGerarIntegracaoContabil"), d, QString());
}

void TnFprDPGerarIntegracaoContabil::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The run opens its own transaction.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Dados Contábeis"));
    FprParametrosPeriodoCtb(p, L("Informe a data incial do período para gerar os lançamentos de integração contábil"),
                            L("Informe a data final do período para gerar os lançamentos de integração contábil"));
    p.Add({.Alias = L("pGerar"),
           .Caption = L("Gerar"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = FprOpcoesGerarCtb(),
           .Requerid = true});
    p.Add({.Alias = L("pDeletar"),
           .Caption = L("Substituir Dados Existentes"),
           .Requerid = true,
           .Value = L("0"),
           .Dicionario = L("DicSimNao")});
}

// Sorts the chosen types into three lists: FGerar holds those the office's switches allow,
// FGerarFin the codes for the billing route and FGerarFpr the types for the engine. With "0;2;5"
// and a financial switch of 1, edition 0 gives FGerarFin "1;2;0" and an empty FGerarFpr; another
// edition gives "0" and the types 0 and 2.
void TnFprDPGerarIntegracaoContabil::MontarListas()
{
    FGerar.clear();
    FGerarFin.clear();
    FGerarFpr.clear();
    // -1 means "not read yet". Each switch is read at most once and only if a chosen type needs
    // it, so a 0 after the loop belongs to a module that was really asked for.
    FContabilizarFinFpr = FContabilizarInc = -1;
    int contabilizarVenda = -1;
    const auto fin = [&] {
        if (FContabilizarFinFpr < 0)
            FContabilizarFinFpr = Switch("FPRCFGFINANCEIRO", FCodigoEscrit);
        return FContabilizarFinFpr;
    };
    for (const QString &t : Param(L("pGerar")).GetAsString().trimmed().split(u';', Qt::SkipEmptyParts)) {
        const int tipo = t.trimmed().toInt();
        if (tipo >= 0 && tipo <= 5) {
            if (fin() != 0)
                FGerar << tipo;
        } else if (tipo == 6) {
            // Type 6 is the one type behind this switch, so its refusal is reported on the spot.
            // The other two switches serve several types, and their message waits until after the
            // loop to appear once.
            if (contabilizarVenda < 0)
                contabilizarVenda = Switch("FPRCFGVENDA", FCodigoEscrit);
            if (contabilizarVenda != 0)
                FGerar << tipo;
            else
                MsgTree(tmErro, L("Módulo Vendas: ") + L(kNaoContabiliza));
        } else if (tipo == 7 || tipo == 8) {
            if (FContabilizarInc < 0)
                FContabilizarInc = Switch("FPRCFGINCORPORACAO", FCodigoEscrit);
            if (FContabilizarInc != 0)
                FGerar << tipo;
        }
    }
    if (FContabilizarFinFpr == 0)
        MsgTree(tmErro, L("Módulo Financeiro: ") + L(kNaoContabiliza));
    if (FContabilizarInc == 0)
        MsgTree(tmErro, L("Módulo Incorporação: ") + L(kNaoContabiliza));

    const bool produto0 = PegarProduto() == 0;
    bool movimentoPorRecebimento = false;
    QStringList fin_;
    for (int tipo : FGerar) {
        // The billing route has its own numbering: type 5 becomes 0, type 0 becomes 1 and type 2
        // stays 2.
        if (tipo == 5) {
            fin_ << L("0");
        } else if (produto0 && tipo == 0) {
            fin_ << L("1");
        } else if (produto0 && tipo == 2) {
            // On the cash basis the receipts are accounted as movements.
            if (FContabilizarFinFpr == 2) {
                // Receipts and movements chosen together must give a single 4. This test covers 4
                // coming before 2, and movimentoPorRecebimento covers 2 coming before 4.
                if (!FGerarFpr.contains(4))
                    FGerarFpr << 4;
                movimentoPorRecebimento = true;
            } else {
                fin_ << L("2");
            }
        } else if (tipo == 4) {
            if (!(movimentoPorRecebimento && FGerarFpr.contains(4)))
                FGerarFpr << 4;
        } else {
            FGerarFpr << tipo;
        }
    }
    FGerarFin = fin_.join(u';');
}

// Finds the ledger keys of the period through each type's link table. A key reached by more than
// one query or joined row is kept once, and an empty type list gives an empty result.
QList<qint64> TnFprDPGerarIntegracaoContabil::ChavesExistentes(const QList<int> &tipos) const
{
    QList<qint64> chaves;
    for (int tipo : tipos) {
        QString sql = L("select CT.FPRCHAVELCTOCTB from FPRLCTOCTB CT join %1 CO on CO.CODIGOESCRIT = CT.CODIGOESCRIT "
                        "and CO.FPRCHAVELCTOCTB = CT.FPRCHAVELCTOCTB")
                          .arg(nTabelaVinculoCtb(tipo));
        QVariantList params;
        // Transaction types share their link and are told apart by FPRACERTO: purpose 1 for
        // receipts, 2 for payments and 3 for the rest. Without this join, choosing payments would
        // pick up receipts too.
        const bool transacao = tipo == 2 || tipo == 3 || tipo == 4 || tipo < 0 || tipo > 8;
        if (transacao) {
            sql += L(" join FPRACERTO AC on AC.CODIGOESCRIT = CO.CODIGOESCRIT and AC.CODIGOACERTO = CO.CODIGOACERTO "
                     "and AC.FINALIDADEACERTO = ? and AC.TIPOACERTO in (%1)")
                       .arg(tipo == 2 || tipo == 3 ? L("1, 7") : L("1, 2, 4, 5, 6, 8"));
            // Values are bound in the order of the placeholders, and the one in the join comes
            // before those in the where clause. For type 3 the list is 2, office, start, end,
            // start, end.
            params << (tipo == 2 ? 1 : tipo == 3 ? 2 : 3);
        }
        sql += L(" where CT.CODIGOESCRIT = ? and CT.DATALCTOCTB between ? and ?");
        params << FCodigoEscrit << FDataInicial << FDataFinal;
        // The transaction must fall in the period as well, not just its ledger entry.
        if (transacao) {
            sql += L(" and AC.DATAACERTO between ? and ?");
            params << FDataInicial << FDataFinal;
        }
        QList<std::pair<QString, QVariantList>> consultas{{sql, params}};
        // Billing receipts never booked as a transaction are linked by their document.
        if (tipo == 2)
            consultas.append({L("select CT.FPRCHAVELCTOCTB from FPRLCTOCTB CT join CONTARECEBIDACTB CO on "
                                "CO.CODIGOESCRIT = CT.CODIGOESCRIT and CO.FPRCHAVELCTOCTB = CT.FPRCHAVELCTOCTB where "
                                "CT.CODIGOESCRIT = ? and CT.DATALCTOCTB between ? and ?"),
                              {FCodigoEscrit, FDataInicial, FDataFinal}});
        for (const auto &[texto, valores] : std::as_const(consultas)) {
            Nutildb::TnSQLResult r = Nutildb::AbrirSQL(texto, valores);
            for (r->First(); !r->Eof(); r->Next())
                if (!chaves.contains(r->Fields(0)->AsInt64()))
                    chaves << r->Fields(0)->AsInt64();
        }
    }
    return chaves;
}

int TnFprDPGerarIntegracaoContabil::DocumentosExistentes() const
{
    // The entries of one document share its group key.
    QSet<qint64> grupos;
    // A group's entries can be spread over two batches, and "distinct" works within one statement
    // only; the set keeps such a document from being counted twice.
    PorLotes(FCodigoEscrit, ChavesExistentes(FGerar), [&](const QString &marcas, const QVariantList &params) {
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select distinct FPRCHAVEGRUPO from FPRLCTOCTB where CODIGOESCRIT = ? and FPRCHAVELCTOCTB in (%1)")
                .arg(marcas),
            params);
        for (r->First(); !r->Eof(); r->Next())
            grupos.insert(r->Fields(0)->AsInt64());
    });
    return int(grupos.size());
}

// Depends on FJaGravados, which Executar sets before either route runs.
QString TnFprDPGerarIntegracaoContabil::TextoConclusao(const TnResultadoExecucao &r) const
{
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhum documento novo"));
}

void TnFprDPGerarIntegracaoContabil::Deletar()
{
    // The keys are collected before the first delete because the search joins the link tables,
    // which are emptied first. Searching again midway would miss entries whose link is already
    // gone.
    const QList<qint64> chaves = ChavesExistentes(FGerar);
    QStringList tabelas;
    for (int tipo : FGerar) {
        if (PegarProduto() == 0)
            tabelas << L("LCTOGERFPR") << L("LCTOCTBFPR");
        tabelas << nTabelaVinculoCtb(tipo);
        if (tipo == 2)
            tabelas << L("CONTARECEBIDACTB");
    }
    tabelas << L("FPRLCTOGER") << L("FPRLCTOCTB");
    // Several types can add the same table, as edition 0 does with LCTOGERFPR, and one delete per
    // batch is enough.
    tabelas.removeDuplicates();
    // FPRLCTOGER and FPRLCTOCTB go last, after every link.
    tabelas.removeAll(L("FPRLCTOGER"));
    tabelas.removeAll(L("FPRLCTOCTB"));
    tabelas << L("FPRLCTOGER") << L("FPRLCTOCTB");
    // Within each batch the tables are taken in list order, so the links of its keys are gone
    // before the entries themselves.
    PorLotes(FCodigoEscrit, chaves, [&](const QString &marcas, const QVariantList &params) {
        for (const QString &t : tabelas)
            Nutildb::ExecutarSQLDireto(
                L("delete from %1 where CODIGOESCRIT = ? and FPRCHAVELCTOCTB in (%2)").arg(t, marcas), params);
    });
}

void TnFprDPGerarIntegracaoContabil::RotaFaturamento()
{
    if (FGerarFin.isEmpty())
        return;
    // The generator is created by its registered name and used through the contract, so this unit
    // does not include its class.
    std::unique_ptr<IKalvoGerarContabilizacao> g =
        CriarDMNovoAs<IKalvoGerarContabilizacao>(L("TKalvoDPGerarContabilizacao"));
    TnParametrosContabilizacao p;
    p.CodigoEscrit = FCodigoEscrit;
    p.DataInicial = FDataInicial;
    p.DataFinal = FDataFinal;
    // The same destination number that RotaMotor gives the engine.
    p.Destino = 3;
    p.Gerar = FGerarFin;
    p.ValidarJaExiste = true;
    const QList<TnMensagemContabilizacao> msgs = g->GerarContabilizacao(p);
    ItemGravado(g->UltimaGeracaoGravados());
    // Earlier data deleted and nothing generated in its place would be lost: the whole run is undone.
    if (FDeletarExistente && g->UltimaGeracaoAbortada()) {
        // The exception leaves Executar before its Commit, which takes the deletion back too. When
        // nothing was to be replaced, an aborted generation just shows its messages and the engine
        // route still runs.
        QStringList textos;
        for (const TnMensagemContabilizacao &m : msgs)
            textos << m.Texto;
        throw EnException(L("A contabilização do faturamento não foi gerada; nada foi alterado. ") +
                          textos.join(L(" ")));
    }
    if (msgs.isEmpty()) {
        // With no messages, success is announced only if something was written; a run that found
        // nothing to do adds no line.
        if (g->UltimaGeracaoGravados() > 0)
            MsgTree(tmSucesso, L("Dados Contábeis Gerados com Sucesso!"));
        return;
    }
    TnMsgTreeNode *no = MsgTree(tmAviso, L("Gerar Integração Contábil"));
    for (const TnMensagemContabilizacao &m : msgs)
        MsgTree(m.Tipo, m.Texto, no);
}

void TnFprDPGerarIntegracaoContabil::RotaMotor()
{
    if (FGerarFpr.isEmpty())
        return;
    std::unique_ptr<TnContabilizacaoFpr> engine =
        TnFactoryContabilizacaoFpr::NovaContabilizacao(FDataInicial, FDataFinal, FCodigoEscrit, 3, FGerarFpr, {}, 0);
    engine->Executar();
    ItemGravado(engine->Gravados());
    ItensRecusados(engine->Recusados());
    // Only edition 0 gets a heading node; in the others the first and last messages are passed
    // with a null parent.
    TnMsgTreeNode *raiz = PegarProduto() == 0 ? MsgTree(tmInformacao, L("Gerar Integração Contábil - Novo")) : nullptr;
    TnMsgTreeNode *anterior = raiz;
    const QList<TnMensagem> &msgs = engine->Mensagens();
    for (int i = 0; i < msgs.size(); ++i) {
        const TnMensagem &m = msgs[i];
        // The first and last messages frame the run and go under the heading, whatever their flag.
        // Between them a flagged message hangs under the latest unflagged one, and an unflagged
        // one starts a new top node: A, B, c, D with c flagged puts A and D under the heading and
        // c under B.
        if (i == 0 || i == msgs.size() - 1)
            anterior = MsgTree(m.Tipo, m.Mensagem, raiz);
        else if (m.TemMsgPai && anterior)
            MsgTree(m.Tipo, m.Mensagem, anterior);
        else
            anterior = MsgTree(m.Tipo, m.Mensagem);
    }
}

void TnFprDPGerarIntegracaoContabil::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens();
    // The office and the dates come first because MontarListas reads the office's switches and the
    // later queries bind all three.
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    nParamComum::ValidarPeriodo(npqPowerParam(), L("A data final não pode anteceder a data inicial, verifique!"));
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();

    FDeletarExistente = Param(L("pDeletar")).GetAsString().trimmed() == L("1");
    MontarListas();
    // Deletion and regeneration stand or fall together.
    TnTransacao tr(nDMConexao());
    // Counted before the routes add anything, so that it covers earlier documents alone. When
    // replacing it is 0, since those documents are about to be deleted.
    FJaGravados = FDeletarExistente ? 0 : DocumentosExistentes();
    ItemGravado(FJaGravados);
    // Deletion has to come before both routes: it selects by type and period, and run later it
    // would remove the entries just generated.
    if (FDeletarExistente)
        Deletar();
    RotaFaturamento();
    RotaMotor();
    // Reached only if neither the deletion nor a route has thrown.
    tr.Commit();
}

KALVO_REGISTER_CLASS(TnFprDPGerarIntegracaoContabil);
