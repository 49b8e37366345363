// Set-up of the invoice generation tests: an office with its configuration, clients with contracts, office
// services, fixed and variable services, and a run of the process in any of its modes.
#pragma once

#include "billing/processes/KalvoDPGerarNotaFiscal.h"
#include "framework/core/Decimal.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QObject>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace KalvoGerarNotaTeste
{

// Seeds a small office by direct SQL, runs the invoice process over it without user interaction,
// and turns the outcome into plain strings that tests compare. The static helpers insert rows and
// must be called before the run that should see them. Novo builds a process and fills its
// parameters, Rodar also executes it, and Calcular executes it with a report attached. Notas,
// Itens and Mensagens then read the process held in FProcesso, so they need an earlier Novo or run
// and show only the latest one.
inline QString S(const char *s)
{
    return QString::fromUtf8(s);
}
// Day comes first, unlike QDate's own order: D(15, 3) is 2024-03-15. An impossible day such as
// D(31, 2) yields an invalid QDate, not an error.
inline QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}
// Takes text, not a floating-point literal, so a rate such as 0.65 does not pass through a binary
// double on its way in.
inline Decimal Dec(const char *s)
{
    return Decimal::Parse(QString::fromUtf8(s));
}
inline QVariant V(const char *decimal)
{
    return Dec(decimal).ToVariant();
}

// A calling report: its message list and identification.
class TnRelatorioTeste : public QObject, public TnRelatorioGerarNotaFiscal
{
  public:
    explicit TnRelatorioTeste(QString id = QString()) : FId(std::move(id)) {}
    void MsgLimparListaMensagem() override { Mensagens.clear(); }
    // Stored as "type:text", the same shape the fixture's Mensagens() gives, so both lists can be
    // compared alike.
    void MsgMensagem(int tipo, const QString &texto) override { Mensagens << QString::number(tipo) + S(":") + texto; }
    QString IdentificacaoRelatorio() const override { return FId; }
    QStringList Mensagens;

  private:
    QString FId;
};

// The module is reached by class name (the test binary does not link it); its working datasets and
// inline accessors are read through the class's declaration.
using TnGerarNotaTeste = TKalvoDPGerarNotaFiscal;

// A derived fixture that adds its own SetUp calls this one first and repeats the check for failure
// or skip before inserting anything.
class DbGerarNotaBase : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // A fatal failure or a skip in the base set-up only returns from that call, so without
        // this check the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Set before the administrator is created, because that call is given a password; TearDown
        // puts back a default set.
        nSenha::SetParametrosParaTestes({1, 64, 1});
        FAdmin = nUsuarios().CriarPrimeiroAdministrador(S("admin"), S("senha-de-teste")).codigo;
        Con().SetUsuario(FAdmin, S("admin"));
        Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        Exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) "
             "values (1, 1, 'Matriz', 'SP', 100)");
        // Points at company 1 and establishment 1, hence its place after both inserts.
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)");
        Exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)");
        // Services 10 and 12 share municipal code A while 11 has B, so an NFS-e system that splits
        // by that code can separate 11 from the others. Service 12 also differs in type, -1
        // instead of 1.
        Servico(10, "Honorários", "A");
        Servico(11, "Folha", "B");
        Servico(12, "Desconto", "A", 0, -1);
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("1"));
    }
    void TearDown() override
    {
        // Must happen here: members are destroyed in reverse order of declaration, so otherwise
        // FRelatorio would go before the process that was given a pointer to it, and the process
        // would outlive the base tear-down.
        FProcesso.reset();
        nDMDBXDataModel().Clear();
        nSenha::SetParametrosParaTestes({});
        KalvoDbTest::TearDown();
    }

    static void Exec(const char *sql, const QVariantList &p = {}) { Nutildb::ExecutarSQLDireto(S(sql), p); }
    // A column name cannot be a bound parameter, so it is placed in the SQL text, while the value
    // is bound. Pass only literal column names.
    static void Cfg(const char *coluna, const QVariant &valor)
    {
        Nutildb::ExecutarSQLDireto(S("update CFGESCRITORIO set %1 = ? where CODIGOESCRIT = 1").arg(S(coluna)), {valor});
    }
    // The office's federal withholdings: IRRF 1.5 % (code 1708), PIS 0.65 %, COFINS 3 %, CSLL 1 %, a minimum of 10,
    // and `limite` for PIS/COFINS/CSLL.
    static void RetencoesFederais(const char *limite)
    {
        // With a limit of 10, a base of 500 gives IRRF 7.50, under the minimum, so 0 is withheld;
        // PIS, COFINS and CSLL give 3.25 + 15 + 5 = 23.25, over the limit, and are withheld. A
        // base of 100 gives 4.65 and nothing is. Services and contracts are inserted with these
        // flags at '0', so a test must also turn them on.
        for (const auto &[col, v] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"ALIQIRRF", V("1.5")},
                                                                      {"ALIQPIS", V("0.65")},
                                                                      {"ALIQCOFINS", V("3")},
                                                                      {"ALIQCSLL", V("1")},
                                                                      {"LIMITEPISCONFINSCSLL", V(limite)},
                                                                      {"VALORMINIMOIMPFEDERAL", V("10")},
                                                                      {"CODIGOIMPOSTOIRRF", 1708},
                                                                      {"VARIACAOIMPOSTOIRRF", 0}})
            Cfg(col, v);
    }
    static void Servico(int codigo, const char *descr, const char *codigoMunicipal = "", int grupo = 0, int tipo = 1,
                        int formaQtdade = 1)
    {
        // Group 0 is bound as null, meaning no grouping service, whereas an empty municipal code
        // is bound as an empty string.
        Exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOMUNICIPAL, "
             "CODIGOSERVICOESCRITAGRUP) values (?, ?, 0, ?, '0', '0', '0', '0', '0', '0', '0', ?, ?, ?)",
             {codigo, S(descr), tipo, formaQtdade, S(codigoMunicipal), grupo ? QVariant(grupo) : QVariant()});
    }
    // A client (finance person) with or without a contract in office 1.
    static void Cliente(int codigo, const char *nome, bool contrato = true, const char *inscr = "", int tipoInscr = 1)
    {
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL, TIPOINSCFEDERAL) values (?, ?, ?, ?)",
             {codigo, S(nome), *inscr ? QVariant(S(inscr)) : QVariant(), tipoInscr});
        Exec("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
             "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (?, '0', '0', '0', '0', '0', '0', 1, 0, 0)",
             {codigo});
        // DIAVCTO works as a number of days here: from the default date of 15 March, 10 gives 25
        // March, and a contract changed to 20 gives 4 April. It matters when a run sets
        // pDesconsidDataVcto to 0.
        if (contrato)
            Exec("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
                 "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
                 "values (1, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0)",
                 {codigo});
    }
    static void Fixo(int cliente, int servico, const char *valor, const char *periodo = "1;2;3;4;5;6;7;8;9;10;11;12",
                     const QDate &inicio = D(1, 1), const QVariant &fim = QVariant(), const char *podeDuplicar = "0")
    {
        // By default the service lists all twelve months, starts on 2024-01-01 and has a null end,
        // so the default March run falls inside its validity.
        Exec("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
             "COMPETFINALVALID, VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) "
             "values (1, ?, ?, ?, ?, ?, 0, ?, ?)",
             {cliente, servico, inicio, fim, V(valor), S(periodo), S(podeDuplicar)});
    }
    static void Variavel(int cliente, int servico, const QDate &data, int seq, const char *qtd, const char *unit,
                         const char *total, int sit = 1, const QVariant &numero = QVariant())
    {
        // The total is stored as passed, not worked out from quantity and unit value, so the
        // caller keeps them consistent. Series A is filled in only together with an invoice
        // number; otherwise both stay null.
        Exec("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, "
             "QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, NUMERONS, SERIENS) "
             "values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {cliente, servico, data, seq, V(qtd), V(unit), V(total), sit, numero,
              numero.isNull() ? QVariant() : QVariant(S("A"))});
    }
    // A stored invoice of office 1.
    static void Nota(int numero, const char *serie = "A", const QDate &emissao = D(1, 3), const char *cancelada = "0")
    {
        // The client is fixed at 100 and the base date equals the issue date. No amounts, items or
        // receivable are written.
        Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
             "values (1, ?, ?, 100, ?, ?, 2, ?, '0', 1, ?, 1)",
             {S(serie), numero, emissao, emissao, S(cancelada), QDateTime(emissao, QTime(8, 0))});
    }
    static int Qtd(const char *tabela, const char *cond = "", const QVariantList &p = {})
    {
        return nDMSQLDataSet::PegarQtdRegistro(S(tabela), QString(), S(cond), p);
    }

    // The parameters of a run: a base date in March 2024, fixed services only, series A from 1, term sale
    // with one due date. Entries of `mais` replace or add ("alias" -> "value").
    std::map<QString, QString> Padrao() const
    {
        // While pDesconsidDataVcto is 1, pDataVcto is the due date for the whole run; with 0 each
        // client's contract decides.
        return {{S("pGerarValorServicoFixo"), S("1")},
                {S("pGerarValoresServicoVariavel"), S("0")},
                {S("pHonorarioBalanco"), S("0")},
                {S("pDataBase"), S("2024-03-15")},
                {S("pDataEmissao"), S("2024-03-15")},
                {S("pCodigoEscrit"), S("1")},
                {S("pSerie"), S("A")},
                {S("pNumeroInicialNota"), S("1")},
                {S("pFormaPgto"), S("2")},
                {S("pDesconsidDataVcto"), S("1")},
                {S("pDataVcto"), S("2024-03-25")}};
    }
    // A fresh process with the parameters set as stored values (no panel handlers run).
    TnGerarNotaTeste &Novo(const std::map<QString, QString> &mais = {})
    {
        // Replaces the previous process, so its datasets and any reference obtained from P() are
        // gone.
        FProcesso = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarNotaFiscal"));
        EXPECT_NE(FProcesso, nullptr);
        FProcesso->Configurar();
        std::map<QString, QString> p = Padrao();
        for (const auto &[k, v] : mais)
            p[k] = v;
        // Overrides are merged first, so each parameter is set once, with its final value, in the
        // map's key order and not in the order the test wrote them.
        for (const auto &[k, v] : p)
            FProcesso->Param(k).SetAsString(v);
        return P();
    }
    TnResultadoExecucao Rodar(const std::map<QString, QString> &mais = {}, QObject *relatorio = nullptr)
    {
        TnGerarNotaTeste &dp = Novo(mais);
        // The report has to be attached between building and executing, since its presence is what
        // makes the run compute without writing.
        if (relatorio)
            dp.SetRelatorioProcesso(relatorio);
        const TnResultadoExecucao r = nExecutarProcesso(dp, {.Interativo = false});
        FConclusao = r.Conclusao;
        return r;
    }
    // The cast is unchecked; it relies on Novo having created the object under this very class
    // name.
    TnGerarNotaTeste &P() const { return static_cast<TnGerarNotaTeste &>(*FProcesso); }
    // A report run: everything is computed in memory, nothing written; its report stays in FRelatorio.
    TnResultadoExecucao Calcular(const std::map<QString, QString> &mais = {})
    {
        FRelatorio = std::make_unique<TnRelatorioTeste>();
        return Rodar(mais, FRelatorio.get());
    }

    // The message tree as "kind:text": the generation's own lines, without the tally line the run ends with (kept in
    // FConclusao).
    QStringList Mensagens() const
    {
        QStringList r;
        for (const TnMsgTreeNode *n : FProcesso->GetMsgTreeLista()->Nos())
            r << QString::number(n->Tipo()) + S(":") + n->Texto();
        // Only the last line is a candidate. The colon ties the match to the start of the text:
        // with conclusion "X", "1:X" is dropped but "1:outra X" stays. Without the check for an
        // empty conclusion, a last line with no text would be dropped too.
        if (!r.isEmpty() && !FConclusao.isEmpty() && r.last().endsWith(u':' + FConclusao))
            r.removeLast();
        return r;
    }
    QString FConclusao;
    // The invoices of the run as "number:client:gross".
    QStringList Notas() const
    {
        QStringList r;
        TnClientDataSet &n = P().cdsServicoNota;
        // A dataset without fields has no structure to read, so the result is an empty list
        // instead of a failed field lookup.
        if (n.FieldCount() == 0)
            return r;
        // Makes the order independent of how the run inserted the rows. Though the method is
        // const, it changes the index and cursor of the live dataset.
        n.SetIndexFieldNames(S("NUMERONS"));
        for (n.First(); !n.Eof(); n.Next())
            r << S("%1:%2:%3")
                     .arg(n.FieldByName(S("NUMERONS"))->AsInteger())
                     .arg(n.FieldByName(S("CODIGOCLIENTE"))->AsInteger())
                     .arg(n.FieldByName(S("VALORBRUTO"))->AsDecimal().ToString(2));
        return r;
    }
    // The items as "number/seq client service type qty unit total[ C]", ordered by number, sequence and service.
    QStringList Itens() const
    {
        QStringList r;
        TnClientDataSet &i = P().cdsServicoNotaItem;
        if (i.FieldCount() == 0)
            return r;
        // CENTRALIZADO sorts ahead of the sequence, so within one invoice the rows marked " C"
        // come after those with 0, whatever their sequence numbers.
        i.SetIndexFieldNames(S("NUMERONS;CENTRALIZADO;SEQSERVNOTAITEM;CODIGOCLIENTE;CODIGOSERVICOESCRIT"));
        for (i.First(); !i.Eof(); i.Next())
            r << S("%1/%2 %3 %4 %5 %6 %7 %8%9")
                     .arg(i.FieldByName(S("NUMERONS"))->AsInteger())
                     .arg(i.FieldByName(S("SEQSERVNOTAITEM"))->AsInteger())
                     .arg(i.FieldByName(S("CODIGOCLIENTE"))->AsInteger())
                     .arg(i.FieldByName(S("CODIGOSERVICOESCRIT"))->AsInteger())
                     .arg(i.FieldByName(S("FIXOVARIAVEL"))->AsString())
                     .arg(i.FieldByName(S("QTDADESERVNOTAITEM"))->AsDecimal().ToString(2))
                     .arg(i.FieldByName(S("VALORUNITSERVNOTAITEM"))->AsDecimal().ToString(2))
                     .arg(i.FieldByName(S("VALORTOTALSERVNOTAITEM"))->AsDecimal().ToString(2))
                     .arg(i.FieldByName(S("CENTRALIZADO"))->AsInteger() == 1 ? S(" C") : QString());
        return r;
    }

    std::unique_ptr<TnDMPowerParam> FProcesso;
    // Owned here because the process receives only a raw pointer; tests can read the report's
    // messages after the run.
    std::unique_ptr<TnRelatorioTeste> FRelatorio;
    int FAdmin = 0;
};

} // namespace KalvoGerarNotaTeste
