// Tax lines of imported invoices. The offices' configurations are read after the ISS code is filled in, so an
// office that only now gets its ISS code has its invoices' ISS lines written in the same run.
#include "billing/processes/KalvoDPGerarImpostoNFImportadas.h"

#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Action.h"
#include "framework/core/Decimal.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include "framework/modules/ConclusaoAnteriores.h"
#include <QHash>

#include <QSet>
#include <algorithm>

namespace A = KalvoServicoVariavelApoio;

namespace
{
// Gives service invoices of a period their tax lines, steered by a parameter form. Executar starts
// the run and turns a failure into messages, while Gerar does the work in one transaction. Gerar
// loads the invoices, settles which ISS code to use and stores it in configurations without one,
// then fills two lookups: tax configuration by office, and keys of invoices that already have
// lines. Its final loop checks each invoice against both and writes lines for the rest, so the
// lookups must be complete before it starts. FJaGravados carries the number of invoices already
// done from Gerar to TextoConclusao.
TnpqParamDef ComDica(TnpqParamDef def, const QString &dica)
{
    def.Hint = dica;
    return def;
}
} // namespace

namespace
{
const int kPrimeiroCodigoISS = 9986;

// A configured tax of an office: code and variation (no code: not configured).
struct TnImpostoCfg {
    // Held as QVariant so that a null column stays distinct from a code 0; Configurado depends on
    // that null.
    QVariant codigo, variacao;
    Decimal aliquota;
    bool Configurado() const { return !codigo.isNull(); }
};

// The member order matters: Gerar fills this struct by position from a braced list, so moving or
// inserting a member without changing that list would give one tax the code of another and still
// compile. combinado is the single code that can stand for PIS, COFINS and CSLL together.
struct TnCfgEscritorio {
    TnImpostoCfg iss, irrf, inss, pis, cofins, csll, combinado;
};
} // namespace

void TKalvoDPGerarImpostoNFImportadas::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarImpostoNFImportadas"), L("15 Utilitários"), L("Gerar Impostos NF Importadas"),
            130);
}

void TKalvoDPGerarImpostoNFImportadas::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The run keeps its own transaction: a failure is reported as the process's message and rolled back.
    SetTransacaoExecucao(false);
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Impostos NF Importadas"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 1, false, L("Escritório"), true));
    p.Add(ComDica(A::ParamData(L("pDataInicial"), L("Data Inicial"), 2, true), L("Informe a data inicial")));
    p.Add(ComDica(A::ParamData(L("pDataFinal"), L("Data Final"), 3, true), L("Informe a data final")));
}

void TKalvoDPGerarImpostoNFImportadas::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each invoice of the period given its tax lines is an item
    // Reset here because the member outlives one execution; otherwise the conclusion text would
    // add up the counts of several runs.
    FJaGravados = 0;
    try {
        Gerar();
    } catch (const EnAbort &) {
        // A cancelled run passes through and is not reported as a failure. Other EnException types
        // end in the handler below, so the caller sees messages instead of an exception.
        throw;
    } catch (const EnException &e) {
        TnMsgTreeNode *no =
            MsgTree(tmErro, L("Geração de Impostos Cancelado! Não foi possivel gerar todos os impostos."));
        MsgTree(tmErro, e.Message(), no);
    }
}

void TKalvoDPGerarImpostoNFImportadas::Gerar()
{
    const QString escritorios = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    // An always true condition keeps the SQL valid when no office is given, since the text that
    // follows begins with "and". The same cond serves three queries: invoices, configurations and
    // existing lines.
    Nutilinclusao::TnCondicaoSQL cond{L(" 0=0 "), {}};
    if (!escritorios.isEmpty())
        cond = Nutilinclusao::FilterInterval(L("CODIGOESCRIT"), escritorios);
    const QDate inicio = Param(L("pDataInicial")).GetAsDate(), fim = Param(L("pDataFinal")).GetAsDate();

    TnDMConexao &con = nDMConexao();
    TnTransacao t(con);
    // The office parameters come before the two dates because cond.sql stands before the "between"
    // in the text. Both end dates are included.
    const Nutildb::TnSQLResult notas = Nutildb::AbrirSQL(
        L("select CODIGOESCRIT, SERIENS, NUMERONS, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIRRF, BASECSLL, BASEPIS, "
          "BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, "
          "VALORISSRETIDO, VALORINSS from SERVICONOTA where ") +
            cond.sql + L(" and DATAEMISSAONS between ? and ? order by CODIGOESCRIT, SERIENS, NUMERONS"),
        cond.params + QVariantList{inicio, fim});
    ConfigurarProgressoTotal(0, notas->RecordCount() + 3, L("Atualizando Notas Fiscais..."));
    IncProgressoTotal();

    // The ISS tax: the last of group 3.01 calculated monthly (period 5), else the first of the group, else a new
    // one under the highest free code from 9986 down.
    QVariant codigoISS, variacaoISS;
    {
        // Sorted by code and variation because both choices below rest on row order: the last
        // monthly row wins, and the first row is the fallback.
        const Nutildb::TnSQLResult iss =
            Nutildb::AbrirSQL(L("select CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAO from IMPOSTO where "
                                "CODIGOGRUPOIMPOSTO = '3.01' order by CODIGOIMPOSTO, VARIACAOIMPOSTO"));
        if (iss->RecordCount() == 0) {
            // With 9986 and 9985 in use, the new tax gets 9984. A code counts as taken whatever
            // its variation or group, as the test looks at CODIGOIMPOSTO alone.
            for (int codigo = kPrimeiroCodigoISS; codigo > 0; --codigo) {
                if (nDMSQLDataSet::PegarTemRegistro(L("IMPOSTO"), L("CODIGOIMPOSTO = ?"), {codigo}))
                    continue;
                // The test above and the insert are separate steps, so the insert can still clash.
                // The savepoint confines that failure: the insert is undone, the transaction lives
                // on and the loop tries the next lower code.
                TnSavepoint sp(con);
                try {
                    Nutildb::ExecutarSQLDireto(
                        L("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAO, CODIGOGRUPOIMPOSTO, "
                          "DESCRIMPOSTO, CODIGOMOEDA, VCTOSABDOMFER, CODIGOIMPOSTODCTF, VARIACAOIMPOSTODCTF, "
                          "PERIODOAPURACAODCTF) values (?, 0, 5, '3.01', 'ISS', null, 0, null, null, 5)"),
                        {codigo});
                    sp.Release();
                } catch (const EnKeyClash &) {
                    sp.RollbackTo(); // another user took it meanwhile
                    continue;
                }
                codigoISS = codigo;
                variacaoISS = 0;
                break;
            }
        } else {
            // There is no break, so a later match overwrites an earlier one. Codes 10 and 12 with
            // period 5 and 15 with period 3 give 12.
            for (iss->First(); !iss->Eof(); iss->Next())
                if (!iss->FieldByName(L("CODIGOIMPOSTO"))->IsNull() &&
                    iss->FieldByName(L("PERIODOAPURACAO"))->AsInteger() == 5) {
                    codigoISS = iss->FieldByName(L("CODIGOIMPOSTO"))->Value();
                    variacaoISS = iss->FieldByName(L("VARIACAOIMPOSTO"))->Value();
                }
            if (codigoISS.isNull()) {
                // The loop above left the cursor past the last row, so it must go back before the
                // fallback is read.
                iss->First();
                codigoISS = iss->FieldByName(L("CODIGOIMPOSTO"))->Value();
                variacaoISS = iss->FieldByName(L("VARIACAOIMPOSTO"))->Value();
            }
        }
    }
    // Reaches configurations with an ISS rate above zero and both columns null; a code already set
    // stays. The office filter is not part of this statement, so offices outside the selection are
    // updated too.
    Nutildb::ExecutarSQLDireto(L("update CFGESCRITORIO set CODIGOIMPOSTOISS = ?, VARIACAOIMPOSTOISS = ? where "
                                 "ALIQISS > 0 and CODIGOIMPOSTOISS is null and VARIACAOIMPOSTOISS is null"),
                               {codigoISS, variacaoISS});
    IncProgressoTotal();

    QHash<int, TnCfgEscritorio> cfgs;
    {
        const Nutildb::TnSQLResult c = Nutildb::AbrirSQL(
            L("select CODIGOESCRIT, ALIQIRRF, CODIGOIMPOSTOIRRF, VARIACAOIMPOSTOIRRF, ALIQCSLL, CODIGOIMPOSTOCSLL, "
              "VARIACAOIMPOSTOCSLL, ALIQPIS, CODIGOIMPOSTOPIS, VARIACAOIMPOSTOPIS, ALIQCOFINS, CODIGOIMPOSTOCOFINS, "
              "VARIACAOIMPOSTOCOFINS, ALIQINSS, CODIGOIMPOSTOINSS, VARIACAOIMPOSTOINSS, ALIQISS, CODIGOIMPOSTOISS, "
              "VARIACAOIMPOSTOISS, CODIGOIMPOSTOPISCOFINSCSLL, VARIACAOIMPOSTOPISCOFINSCSLL from CFGESCRITORIO "
              "where ") +
                cond.sql + L(" order by CODIGOESCRIT"),
            cond.params);
        for (c->First(); !c->Eof(); c->Next()) {
            // Builds the column names from the tax's suffix, so the select above has to name its
            // columns to match. PISCOFINSCSLL has no ALIQ column there; the FieldIndex test leaves
            // its rate at zero instead of reading a field that is not in the result.
            auto imposto = [&](const char *sigla) {
                const QString s = L(sigla);
                TnImpostoCfg i{c->FieldByName(L("CODIGOIMPOSTO") + s)->Value(),
                               c->FieldByName(L("VARIACAOIMPOSTO") + s)->Value(), Decimal()};
                if (c->FieldIndex(L("ALIQ") + s) >= 0)
                    i.aliquota = c->FieldByName(L("ALIQ") + s)->AsDecimal();
                return i;
            };
            cfgs.insert(c->FieldByName(L("CODIGOESCRIT"))->AsInteger(),
                        {imposto("ISS"), imposto("IRRF"), imposto("INSS"), imposto("PIS"), imposto("COFINS"),
                         imposto("CSLL"), imposto("PISCOFINSCSLL")});
        }
    }
    // Keys have the form office|series|number, such as 3|A|120. The invoice loop must build them
    // in the same way, or an invoice with lines would go unrecognised and get a second set.
    QSet<QString> comLinhas;
    {
        const Nutildb::TnSQLResult l = Nutildb::AbrirSQL(
            L("select distinct CODIGOESCRIT, SERIENS, NUMERONS from SERVICONOTAIMPOSTO where ") + cond.sql,
            cond.params);
        for (l->First(); !l->Eof(); l->Next())
            comLinhas.insert(l->FieldByName(L("CODIGOESCRIT"))->AsString() + u'|' +
                             l->FieldByName(L("SERIENS"))->AsString() + u'|' +
                             l->FieldByName(L("NUMERONS"))->AsString());
    }

    const QString insert = L("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, "
                             "TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, "
                             "BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (notas->First(); !notas->Eof(); notas->Next()) {
        auto d = [&](const char *c) { return notas->FieldByName(L(c))->AsDecimal(); };
        const int escrit = notas->FieldByName(L("CODIGOESCRIT"))->AsInteger();
        const QString serie = notas->FieldByName(L("SERIENS"))->AsString();
        const int numero = notas->FieldByName(L("NUMERONS"))->AsInteger();
        IncProgressoTotal();
        const auto cfg = cfgs.constFind(escrit);
        if (cfg == cfgs.constEnd() ||
            comLinhas.contains(QString::number(escrit) + u'|' + serie + u'|' + QString::number(numero))) {
            if (cfg == cfgs.constEnd()) {
                ItemRecusado(L("Nota %1 série %2: o escritório %3 não tem configuração de impostos.")
                                 .arg(numero)
                                 .arg(serie)
                                 .arg(escrit));
            } else {
                ++FJaGravados; // its lines were made before
                ItemGravado();
            }
            // Also guards the code below: for an office without configuration, *cfg would
            // dereference the end iterator.
            continue;
        }
        // Starts at 1 for each invoice. The increment sits in the insert's values, after both
        // early returns, so a skipped tax leaves no gap: if just ISS and INSS are written, they
        // get 1 and 2.
        int seq = 1;
        auto linha = [&](int tipo, const TnImpostoCfg &imp, const Decimal &base, const Decimal &valor,
                         const Decimal &aliquota) {
            if (!imp.Configurado())
                return;
            // Base and rate above zero are enough for a line, even without an amount. Base 1000,
            // rate 2 and value 0 give a line whose value is 0, not 20, because the amount is
            // copied from the invoice and not computed. With value 0 and rate 0 there is no line.
            if (!(valor.Sign() > 0 || (base.Sign() > 0 && aliquota.Sign() > 0)))
                return;
            // The thirteen values must keep the column order of the insert text above.
            Nutildb::ExecutarSQLDireto(insert,
                                       {escrit, serie, numero, seq++, tipo, imp.codigo, imp.variacao,
                                        QVariant::fromValue(d("VALORBRUTO")), QVariant::fromValue(d("VALORSERVICO")),
                                        QVariant::fromValue(d("VALORBONIF")), QVariant::fromValue(base),
                                        QVariant::fromValue(valor), QVariant::fromValue(aliquota)});
        };
        const TnCfgEscritorio &c = *cfg;
        // This line and the next share the code and rate of c.iss; type, base and value tell them
        // apart, and one invoice may get both.
        linha(1, c.iss, d("BASEISS"), d("VALORISS"), c.iss.aliquota);
        linha(2, c.iss, d("BASEISSRETIDO"), d("VALORISSRETIDO"), c.iss.aliquota);
        linha(3, c.irrf, d("BASEIRRF"), d("VALORIRRF"), c.irrf.aliquota);
        linha(8, c.inss, d("BASEINSS"), d("VALORINSS"), c.inss.aliquota);
        if (!c.combinado.Configurado()) {
            linha(4, c.pis, d("BASEPIS"), d("VALORPIS"), c.pis.aliquota);
            linha(5, c.cofins, d("BASECOFINS"), d("VALORCOFINS"), c.cofins.aliquota);
            linha(6, c.csll, d("BASECSLL"), d("VALORCSLL"), c.csll.aliquota);
        } else {
            // One line replaces types 4, 5 and 6. Values and rates are added, but the base is the
            // largest of the three, as adding them would count the same invoice amount repeatedly.
            // Bases 1000, 1000 and 800 with values 6.50, 30 and 8 and rates 0.65, 3 and 1 give
            // base 1000, value 44.50 and rate 4.65.
            linha(7, c.combinado, std::max({d("BASEPIS"), d("BASECOFINS"), d("BASECSLL")}),
                  d("VALORPIS") + d("VALORCOFINS") + d("VALORCSLL"),
                  c.pis.aliquota + c.cofins.aliquota + c.csll.aliquota);
        }
        ItemGravado();
    }
    // Reached when no step above threw. Until here a new ISS tax, the filled configurations and
    // the lines are all provisional.
    t.Commit();
    MsgTree(tmInformacao, L("Geração de Impostos Concluído!"));
}

QString TKalvoDPGerarImpostoNFImportadas::TextoConclusao(const TnResultadoExecucao &r) const
{
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhuma nota nova"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarImpostoNFImportadas);
