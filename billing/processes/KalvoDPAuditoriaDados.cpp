// The data audit runner: one bound union of the chosen audits (each reduced to one row per finding, with the
// document that sorts first), grouped into findings and listed under group headers.
#include "billing/processes/KalvoDPAuditoriaDados.h"

#include "billing/model/KalvoDMContaReceber.h"
#include "billing/model/KalvoDMServicoNota.h"
#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoAuditoriasCatalogo.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Dialect.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"

#include <memory>

using namespace KalvoMensagens;
namespace A = KalvoServicoVariavelApoio;

namespace
{
const QString kCadastro = QStringLiteral("Cadastro");
const QString kAuditoria = QStringLiteral("Auditoria");
const QString kObj = QStringLiteral("Obj");
const QString kCabecalho = QStringLiteral("Cabecalho");
// The groups whose selection contributes statements, in the order they run.
const int kOrdemGrupos[] = {1, 2, 3, 4, 9, 6, 7, 8};
} // namespace

void TKalvoDPAuditoriaDados::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPAuditoriaDados"), L("01 Utilitários\\110 Auditoria"),
            L("Auditoria Dados Financeiro"), 10, true);
}

void TKalvoDPAuditoriaDados::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetTransacaoExecucao(false); // reads only
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Auditoria Dados Financeiro"));
    p.Add({.Alias = L("pAuditoria"),
           .Caption = L("Auditoria"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Cadastros=0;*Pessoas=1;*Serviços=2;*Contratos Cliente=3;*Contas Resultado=4;"
                               "Movimentos=5;*Contas a receber=6;*Contas a pagar=7;*Área de trabalho - Transação=8;"
                               "*Diferenças Rateio CC - Transação=9"),
           .Position = 1,
           .Requerid = true});
    p.Add(A::ParamData(L("pDataIni"), L("Data Inicial"), 2, true));
    p.Add(A::ParamData(L("pDataFim"), L("Data Final"), 3, true));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 4));

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnStringField>(kCadastro, 60)->SetDisplayLabel(L("Cadastro"));
    ds.AddField<TnStringField>(kAuditoria, 400)->SetDisplayLabel(L("Auditoria"));
    ds.AddField<TnIntegerField>(kObj)->SetVisible(false);
    ds.AddField<TnIntegerField>(kCabecalho)->SetVisible(false);
    ds.CreateDataSet();
}

bool TKalvoDPAuditoriaDados::GrupoSelecionado(const QString &selecao, int grupo)
{
    const QString todos = u';' + selecao + u';';
    return todos.contains(u';' + QString::number(grupo) + u';');
}

void TKalvoDPAuditoriaDados::Executar()
{
    TnDMPowerParamTab::Executar();
    FParAuditoria = Param(L("pAuditoria")).GetAsString().remove(u' ');
    FParDataIni = Param(L("pDataIni")).GetAsDate();
    FParDataFim = Param(L("pDataFim")).GetAsDate();
    FParCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    if (FParDataFim < FParDataIni)
        throw EnException(L("A data inicial não pode ser superior a data final"));
    MontarAuditorias();
    CarregarGrade();
}

void TKalvoDPAuditoriaDados::MontarAuditorias()
{
    FGrupoAuditoriasArray.clear();
    TnDMConexao &con = nDMConexao();
    QStringList partes;
    for (int grupo : kOrdemGrupos) {
        if (!GrupoSelecionado(FParAuditoria, grupo))
            continue;
        for (const TnDefAuditoria &a : KalvoAuditorias::Catalogo()) {
            if (a.grupo != grupo)
                continue;
            // An audit over tables this installation does not hold yet is left out, and said so.
            QStringList faltam;
            for (const QString &t : a.tabelas)
                if (!con.Dialect().TableExists(con, t))
                    faltam << t;
            if (!faltam.isEmpty()) {
                MsgTree(tmAviso, KalvoSAuditoriaIndisponivel(KalvoAuditorias::TipoCadastro(a.tipo), int(a.tipo),
                                                             faltam.join(L(", "))));
                continue;
            }
            partes << L("select CHAVE, DESCR, GRUPO, AUD, min(DOC) as DOC from (") + a.sql +
                          L(") mssqlalias group by CHAVE, DESCR, GRUPO, AUD");
        }
    }
    // Only parents ticked, or nothing that can run: no statement, an empty list.
    if (partes.isEmpty())
        return;
    const QString sql = L("select * from (") + partes.join(L(" union ")) + L(") TAB order by GRUPO, AUD, CHAVE, DOC");
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, {FParCodigoEscrit, FParDataIni, FParDataFim});
    ConfigurarProgressoTotal(0, r->RecordCount(), L("Processando auditorias..."));
    for (int grupo = 0; grupo <= 9; ++grupo) {
        TnGrupoAuditorias g{grupo, {}};
        for (r->First(); !r->Eof(); r->Next()) {
            if (r->FieldByName(L("GRUPO"))->AsInteger() != grupo)
                continue;
            TnAuditoriaFin f;
            f.TipoAuditoria = r->FieldByName(L("AUD"))->AsInteger();
            f.Chave = r->FieldByName(L("CHAVE"))->AsString();
            f.Descricao = r->FieldByName(L("DESCR"))->AsString();
            f.Doc = r->FieldByName(L("DOC"))->AsString();
            if (f.TipoAuditoria != ttaServicoContrato && f.TipoAuditoria != ttaTransDifRateioCC)
                f.Doc.remove(u' ');
            g.Auditorias.push_back(f);
            IncProgressoTotal();
        }
        if (!g.Auditorias.empty())
            FGrupoAuditoriasArray.push_back(std::move(g));
    }
}

void TKalvoDPAuditoriaDados::CarregarGrade()
{
    TnClientDataSet &ds = nClientDataSet();
    Nutildb::EmptyDataSetCDS(&ds);
    ConfigurarProgressoTotal(0, int(FGrupoAuditoriasArray.size()), L("Carregando dados..."));
    // Obj numbers the findings in list order, across the groups.
    // The message tree carries the same list, for the command line and while the window draws no grid.
    int obj = 0;
    for (const TnGrupoAuditorias &g : FGrupoAuditoriasArray) {
        ds.AppendRow({KalvoAuditorias::CaptionGrupo(g.Grupo), QVariant(), QVariant(), 1});
        TnMsgTreeNode *grupo = MsgTree(tmGrupo, KalvoAuditorias::CaptionGrupo(g.Grupo));
        for (const TnAuditoriaFin &f : g.Auditorias) {
            const QString cadastro = KalvoAuditorias::TipoCadastro(f.TipoAuditoria);
            const QString mensagem = KalvoAuditorias::Mensagem(f.TipoAuditoria, f.Chave, f.Descricao, f.Doc);
            ds.AppendRow({cadastro, mensagem, obj++, 0});
            MsgTree(tmAviso, cadastro + L(": ") + mensagem, grupo);
        }
        IncProgressoTotal();
    }
    ds.MergeChangeLog();
    ds.First();
}

void TKalvoDPAuditoriaDados::AbrirAuditoria()
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty() || ds.FieldByName(kCabecalho)->AsInteger() == 1)
        return;
    int obj = ds.FieldByName(kObj)->AsInteger();
    const TnAuditoriaFin *f = nullptr;
    for (const TnGrupoAuditorias &g : FGrupoAuditoriasArray) {
        if (obj < int(g.Auditorias.size())) {
            f = &g.Auditorias[size_t(obj)];
            break;
        }
        obj -= int(g.Auditorias.size());
    }
    if (!f)
        return;
    const TnDefAuditoria *def = nullptr;
    for (const TnDefAuditoria &a : KalvoAuditorias::Catalogo())
        if (int(a.tipo) == f->TipoAuditoria) {
            def = &a;
            break;
        }
    if (!def)
        return;
    const QString classe = def->posicao == TnPosicaoAuditoria::Transacao ? L("TnFprDPTransacao") : def->classe;
    if (!nClasseDisponivel(classe)) {
        Ndialogs::nMessageDlg(KalvoSAuditoriaCadastroIndisponivel(KalvoAuditorias::TipoCadastro(f->TipoAuditoria)),
                              mtWarning);
        return;
    }

    if (def->posicao == TnPosicaoAuditoria::Transacao) {
        const std::unique_ptr<TnDMPowerParam> transacao = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPTransacao"));
        transacao->Configurar();
        transacao->Param(L("pCodigoEscrit")).SetAsInteger(FParCodigoEscrit);
        transacao->Param(L("pCodigoAcerto")).SetAsString(f->Chave);
        transacao->Param(L("pDataOper")).SetAsDate(QDate::currentDate());
        nExibirModal(*transacao);
    } else {
        const std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(def->classe);
        bool ok = false;
        const int numero = f->Chave.toInt(&ok);
        const QVariant chave = ok ? QVariant(numero) : QVariant(f->Chave);
        switch (def->posicao) {
        case TnPosicaoAuditoria::Chave:
            dm->SetFiltroExtra(def->chave + L(" = ?"), {chave});
            break;
        case TnPosicaoAuditoria::EscritorioChave:
            dm->SetFiltroExtra(L("CODIGOESCRIT = ? and ") + def->chave + L(" = ?"),
                               {FParCodigoEscrit, def->tipo == ttaContaRecebDifDebCred ? QVariant(f->Chave) : chave});
            break;
        case TnPosicaoAuditoria::EscritorioSerieNumero: {
            const qsizetype barra = f->Chave.indexOf(u'|');
            dm->SetFiltroExtra(L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                               {FParCodigoEscrit, f->Chave.mid(barra + 1), f->Chave.left(barra).toInt()});
            break;
        }
        default:
            break;
        }
        dm->SetInterativo(true);
        dm->nClientDataSetOpen();
        if (def->integracaoContabil) {
            if (auto *cr = dynamic_cast<TKalvoDMContaReceber *>(dm.get()))
                cr->AbrirIntegracaoContabil();
            else if (auto *sn = dynamic_cast<TKalvoDMServicoNota *>(dm.get()))
                sn->AbrirIntegracaoContabil();
        }
        nExibirModal(*dm);
    }
    // The list shows what the user corrected.
    Executar();
}

bool TKalvoDPAuditoriaDados::nDBGridKeyDown(int key, int shift, const QString &)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (shift & Qt::ControlModifier)) {
        AbrirAuditoria();
        return true;
    }
    return false;
}

int TKalvoDPAuditoriaDados::nDBGridDrawColumnCell(bool selecionada)
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty() || ds.FieldByName(kCabecalho)->AsInteger() != 1)
        return -1;
    return selecionada ? -1 : 0xC0DCC0;
}

KALVO_REGISTER_CLASS(TKalvoDPAuditoriaDados);
