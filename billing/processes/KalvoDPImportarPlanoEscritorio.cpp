// The import of a company's specific chart: groups checked before anything is read, accounts written in one
// transaction; a code from 10000 on is taken inside it, under the plan's key.
#include "billing/processes/KalvoDPImportarPlanoEscritorio.h"

#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QElapsedTimer>

using namespace KalvoMensagens;
namespace A = KalvoServicoVariavelApoio;

namespace
{
// Exclusive upper bound of the account numbers kept as they are: 9999 keeps its number, 10000 is
// given a new one.
const qint64 kPrimeiroCodigoNovo = 10000;
}

// The class is named as text, so renaming it means changing this literal too.
void TKalvoDPImportarPlanoEspec::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPImportarPlanoEspec"), L("01 Cadastros\\45 -Contas / Centro de Custos"),
            L("Importar Plano Específico para Plano Despesa / Receita"), 15);
}

void TKalvoDPImportarPlanoEspec::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The run keeps its own transaction: a failed import is reported and rolled back, and the run ends normally.
    SetTransacaoExecucao(false);
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Importar Plano Específico para Plano Despesa / Receita"));
    p.Add({.Alias = L("pCodigoEmpresa"),
           .Caption = L("Empresa"),
           .CtrlType = ntcLink,
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("CODIGOEMPRESA"),
           .Consult = L("nMobDCEmpresa"),
           .ConsultFields = L("CODIGOEMPRESA")});
    p.Add({.Alias = L("pClassifConta"),
           .Caption = L("Classificação"),
           .Position = 2,
           .Hint = L("Grupos do plano específico a importar, separados por \";\" (vazio: todos)")});
}

// Invalid groups or a target that already has accounts raise an exception before the chart is
// read. An empty chart and a failure while writing are only reported, and the run then returns
// normally.
void TKalvoDPImportarPlanoEspec::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each account of the chart is an item
    QElapsedTimer relogio;
    relogio.start();
    FImportadas = 0;
    const int empresa = Param(L("pCodigoEmpresa")).GetAsIntegerDef(-1);
    const QString grupos = Param(L("pClassifConta")).GetAsString().trimmed();

    // The import only fills an empty target: one existing account is enough to refuse it.
    if (nDMSQLDataSet::PegarTemRegistro(L("FPRCONTA"), QString()))
        throw EnException(KalvoSCaixaPlanoComDados());

    QStringList condicoes;
    // The company is the first placeholder of the query; the group patterns are added in the same
    // order as their conditions.
    QVariantList params = {empresa};
    if (!grupos.isEmpty()) {
        QVariantList mascaras;
        QString mascaraAnterior;
        bool primeiro = true;
        // Each part is trimmed and stripped of quotes, then must be one digit from 1 to 9. So
        // "1;3" passes, while "11", "0" and the empty part left by "1;" are refused.
        for (QString item : grupos.split(u';')) {
            item = item.trimmed().remove(u'\'');
            if (item.size() > 1)
                throw EnException(KalvoSApenasClassifInicial());
            if (item.isEmpty() || !item.at(0).isDigit() || item == L("0"))
                throw EnException(KalvoSApenasClassifInicial());
            condicoes << L("CLASSIFCONTA like ?");
            params << QString(item + u'%');
            // Refuses a group whose own account has type 2. A group with no such account gives
            // null, which toInt turns into 0, and passes.
            if (nDMSQLDataSet::PegarValorCampo(L("PLANOESPEC"), L("TIPOCONTA"),
                                               L("CODIGOEMPRESA = ? and CLASSIFCONTA = ?"), {empresa, item})
                    .toInt() == 2)
                throw EnException(KalvoSContaCtbAnalitica());
            // The masks are read once, at the first group, as nine columns in one query.
            if (mascaras.isEmpty()) {
                QStringList colunas;
                for (int n = 1; n <= 9; ++n)
                    colunas << L("MASCGRUPO%1").arg(n);
                mascaras = nDMSQLDataSet::PegarValorCampo(L("CFGPLANOESPEC"), colunas.join(L(", ")),
                                                          L("CODIGOEMPRESA = ?"), {empresa})
                               .toList();
                // Guarantees nine entries even if the company has no configuration row; the
                // missing masks then read as empty texts and compare as equal.
                mascaras.resize(9);
            }
            // The check above limits the digit to 1 to 9, so the index stays within 0 to 8: group
            // 3 reads MASCGRUPO3 at index 2.
            const QString mascara = mascaras.at(item.toInt() - 1).toString();
            // Comparing each mask with the one before is enough to make all of them equal. The
            // first group has nothing to be compared with.
            if (!primeiro && mascara.compare(mascaraAnterior, Qt::CaseInsensitive) != 0)
                throw EnException(KalvoSGruposCtbMascaraDiferente());
            mascaraAnterior = mascara;
            primeiro = false;
        }
    }

    QString sql = L("select CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO from PLANOESPEC "
                    "where CODIGOEMPRESA = ?");
    // The parentheses keep the company condition in force for each group, because "and" binds
    // tighter than "or". Without groups the whole chart is read.
    if (!condicoes.isEmpty())
        sql += L(" and (") + condicoes.join(L(" or ")) + u')';
    // In ascending order, accounts that keep a number from 1 to 9999 are written before those from
    // 10000 on ask for a new one.
    sql += L(" order by CONTACTB");
    const Nutildb::TnSQLResult contas = Nutildb::AbrirSQL(sql, params);
    if (contas->RecordCount() == 0) {
        const QString nome =
            nDMSQLDataSet::PegarValorCampo(L("EMPRESA"), L("NOMEEMPRESA"), L("CODIGOEMPRESA = ?"), {empresa})
                .toString();
        MsgTree(tmErro, KalvoSEmpresaSemPlanoEspecifico(empresa, nome));
        return;
    }

    const QString insert = L("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, "
                             "BALANCOFINANCEIRO, MODALIDADECONTA, CODIGOMOEDA, CODIGOPESSOACONTA, CODIGOCONTABANC) "
                             "values (?, ?, ?, ?, ?, '0', 0, null, null, null)");
    ConfigurarProgressoTotal(0, contas->RecordCount());
    int gravadas = 0;
    try {
        TnTransacao t(nDMConexao());
        for (contas->First(); !contas->Eof(); contas->Next()) {
            const qint64 ctb = contas->FieldByName(L("CONTACTB"))->AsInt64();
            const QVariant natureza = contas->FieldByName(L("NATURSALDO"))->Value();
            // The first slot is left empty for the code, which gravar fills in. A missing balance
            // nature becomes 1.
            const QVariantList valores = {QVariant(), contas->FieldByName(L("TIPOCONTA"))->Value(),
                                          contas->FieldByName(L("CLASSIFCONTA"))->Value(),
                                          contas->FieldByName(L("DESCRCONTA"))->Value(),
                                          natureza.isNull() ? QVariant(1) : natureza};
            // Works on a copy, so the shared values stay unchanged if it is called again with
            // another code.
            auto gravar = [&](qint64 codigo) {
                QVariantList v = valores;
                v[0] = codigo;
                Nutildb::ExecutarSQLDireto(insert, v);
            };
            // Account 512 keeps its number; 10000 or more, zero and negative numbers get the next
            // code, through the same insert.
            if (ctb > 0 && ctb < kPrimeiroCodigoNovo)
                gravar(ctb);
            else
                nDMSQLDataSet::nProximoCodigoSeguro(L("FPRCONTA"), L("CODIGOCONTA"), QString(), {}, gravar,
                                                    {.low = 1, .high = 2147483647});
            ++gravadas;
            ItemGravado();
            IncProgressoTotal();
        }
        t.Commit();
    } catch (const EnAbort &) {
        // An abort goes on to the caller and is not shown as a cancelled import.
        throw;
    } catch (const EnException &e) {
        TnMsgTreeNode *no = MsgTree(tmErro, KalvoSProcessamentoCancelado());
        MsgTree(tmErro, e.Message(), no);
        // The rollback leaves no account behind, whatever the loop had reached, hence the fixed 0.
        MsgTree(tmAviso, KalvoSRegistrosImportados(0));
        return;
    }
    // Set only after the commit, so after a failure the field keeps the 0 given at the start.
    FImportadas = gravadas;
    MsgTree(tmInformacao, KalvoSRegistrosImportados(gravadas));
    // The elapsed time includes the checks and the reading, as the clock was started before them.
    MsgTree(tmAviso, KalvoSOperacaoConcluida() + u' ' + KalvoSTempoDecorrido(relogio.elapsed()));
}

KALVO_REGISTER_CLASS(TKalvoDPImportarPlanoEspec);
