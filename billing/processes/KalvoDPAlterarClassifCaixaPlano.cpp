// The change of the plan's masks: checks every account first, then writes accounts and masks in one transaction.
#include "billing/processes/KalvoDPAlterarClassifCaixaPlano.h"

#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Classificacao.h"

#include <QElapsedTimer>
#include <QSet>

using namespace KalvoMensagens;
namespace A = KalvoServicoVariavelApoio;

namespace
{

struct TnContaNova {
    int codigo = 0;
    QString atual, nova;
};

// Failures of the run: their text (line breaks made blanks) becomes one error line; `itens` go below it.
class EnFalhaEstrutura : public EnException
{
  public:
    EnFalhaEstrutura(const QString &texto, QStringList itens) : EnException(texto), FItens(std::move(itens)) {}
    const QStringList &Itens() const { return FItens; }

  private:
    QStringList FItens;
};

} // namespace

void TKalvoDPAlterarClassifCaixaPlano::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPAlterarClassifCaixaPlano"), L("15 Utilitários"),
            L("Alterar Estrutura do Plano Despesa / Receita"), 125, true);
}

void TKalvoDPAlterarClassifCaixaPlano::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The run keeps its own transaction: a refusal is reported and the run still ends normally.
    SetTransacaoExecucao(false);
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Alterar Estrutura do Plano Despesa / Receita"));
    for (int n = 1; n <= 9; ++n)
        p.Add({.Alias = L("pNewMasc") + QString::number(n),
               .Caption = L("Nova Máscara Grupo ") + QString::number(n),
               .Position = 2 * n - 1});
}

void TKalvoDPAlterarClassifCaixaPlano::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    for (int n = 1; n <= 9; ++n)
        Param(L("pNewMasc") + QString::number(n)).Clear();
}

bool TKalvoDPAlterarClassifCaixaPlano::MesmosNiveis(const QString &atual, const QString &nova)
{
    const QStringList a = atual.split(u'.'), b = nova.split(u'.');
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        bool okA = false, okB = false;
        const qint64 va = a[i].toLongLong(&okA), vb = b[i].toLongLong(&okB);
        if ((okA ? va : 0) != (okB ? vb : 0))
            return false;
    }
    return true;
}

void TKalvoDPAlterarClassifCaixaPlano::Executar()
{
    TnDMPowerParam::Executar();
    try {
        Alterar();
    } catch (const EnAbort &) {
        throw;
    } catch (const EnException &e) {
        TnMsgTreeNode *no = MsgTree(tmErro, QString(e.Message()).replace(u'\n', u' '));
        if (const auto *f = dynamic_cast<const EnFalhaEstrutura *>(&e))
            for (const QString &item : f->Itens())
                MsgTree(tmErro, item, no);
    }
}

void TKalvoDPAlterarClassifCaixaPlano::Alterar()
{
    const QVariant primeira = nDMSQLDataSet::PegarValorCampo(L("FPRCFGCONTA"), L("MASCGRUPO1"), QString());
    if (primeira.isNull())
        throw EnException(KalvoSAlterarEstrCaixaPlanoInexistente());
    const QStringList atuais = nClassificacao::LerMascaras(L("FPRCFGCONTA"));

    QStringList novas(9);
    QStringList condicoes;
    QVariantList params;
    for (int n = 1; n <= 9; ++n) {
        const QString m = Param(L("pNewMasc") + QString::number(n)).GetAsString().trimmed();
        if (m.isEmpty())
            continue;
        if (m.size() > 30)
            throw EnException(KalvoSAlterarEstrCaixaPlanoMascMaior(n));
        if (!Nutilmascara::ValidarMascaraPlanoContas(m))
            throw EnException(KalvoSAlterarEstrCaixaPlanoMascFormatoIvalido(n));
        if (m.compare(atuais.value(n - 1), Qt::CaseInsensitive) == 0) {
            MsgTree(tmAviso, KalvoSAlterarEstrCaixaPlanoMascIgual(n));
            continue;
        }
        novas[n - 1] = m;
        condicoes << L("CLASSIFCONTA like ?");
        params << QString(QString::number(n) + u'%');
    }
    if (condicoes.isEmpty())
        throw EnException(KalvoSAlterarEstrCaixaPlanoMascNaoInformada());

    QList<TnContaNova> contas;
    {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(L("select CODIGOCONTA, CLASSIFCONTA from FPRCONTA where ") +
                                                             condicoes.join(L(" or ")) + L(" order by CLASSIFCONTA"),
                                                         params);
        for (r->First(); !r->Eof(); r->Next())
            contas.append({r->FieldByName(L("CODIGOCONTA"))->AsInteger(), r->FieldByName(L("CLASSIFCONTA"))->AsString(),
                           QString()});
    }
    if (contas.isEmpty())
        throw EnException(KalvoSSemRegCaixaPlano());

    Ndialogs::nMessageDlg(KalvoSAlterarEstrCaixaPlanoAtencao(), mtInformation, {L("Ok")});
    if (!Confirmar(KalvoSAlterarEstrCaixaPlanoConfirmacao()))
        return;

    QElapsedTimer relogio;
    relogio.start();
    ConfigurarProgressoTotal(0, int(contas.size()), KalvoSAlterarEstrCaixaPlanoExecutar());

    // Every account is laid out first: one that does not fit stops the change before anything is written, and all
    // of them are named.
    QStringList foraDaMascara;
    QSet<QString> vistas;
    for (TnContaNova &c : contas) {
        const QString mascara = novas.value(c.atual.left(1).toInt() - 1);
        try {
            c.nova = Nutil::FormatarClassificacao(mascara, c.atual);
        } catch (const EnException &) {
            c.nova.clear();
        }
        if (c.nova.isEmpty() || !MesmosNiveis(c.atual, c.nova))
            foraDaMascara << KalvoSAlterarEstrCaixaPlanoErroFormato(c.atual, c.nova.isEmpty() ? mascara : c.nova);
        else if (vistas.contains(c.nova))
            throw EnFalhaEstrutura(KalvoSAlterarEstrCaixaPlanoErroFinal() + u'\n' +
                                       KalvoSAlterarEstrCaixaPlanoQuebraEstrutura(),
                                   {KalvoSAlterarEstrCaixaPlanoErroFormato(c.atual, c.nova)});
        vistas.insert(c.nova);
        IncProgressoTotal();
    }
    if (!foraDaMascara.isEmpty())
        throw EnFalhaEstrutura(KalvoSAlterarEstrCaixaPlanoErroFinal() + u'\n' +
                                   KalvoSAlterarEstrCaixaPlanoContasForaMascara(int(foraDaMascara.size())),
                               foraDaMascara);

    int alteradas = 0;
    try {
        TnTransacao t(nDMConexao());
        for (const TnContaNova &c : contas) {
            if (c.nova == c.atual)
                continue;
            // The stored classification must still be the one read: another user's change breaks the structure.
            if (Nutildb::ExecutarSQLDireto(
                    L("update FPRCONTA set CLASSIFCONTA = ? where CODIGOCONTA = ? and CLASSIFCONTA = ?"),
                    {c.nova, c.codigo, c.atual}) != 1)
                throw EnException(KalvoSAlterarEstrCaixaPlanoQuebraEstrutura());
            ++alteradas;
        }
        for (int n = 1; n <= 9; ++n)
            if (!novas[n - 1].isEmpty())
                Nutildb::ExecutarSQLDireto(L("update FPRCFGCONTA set MASCGRUPO%1 = ?").arg(n), {novas[n - 1]});
        t.Commit();
    } catch (const EnException &e) {
        throw EnException(KalvoSAlterarEstrCaixaPlanoErroFinal() + u'\n' + e.Message());
    }
    MsgTree(tmInformacao, KalvoSAlterarEstrCaixaPlanoResultado(alteradas));
    MsgTree(tmAviso, KalvoSTempoDecorrido(relogio.elapsed()));
    MsgTree(tmSucesso, KalvoSOperacaoConcluida());
}

KALVO_REGISTER_CLASS(TKalvoDPAlterarClassifCaixaPlano);
