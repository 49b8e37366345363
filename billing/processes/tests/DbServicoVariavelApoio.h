// Set-up of the variable-service tool tests: the invoice generation's office fixture, a run of any process by
// class name, and the stored variable services as text.
#pragma once

#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

namespace KalvoServicoVariavelTeste
{

using namespace KalvoGerarNotaTeste;

// Lets a test create a process by class name, give it parameters, run it without interaction and
// read back its messages, grid and stored variable services as plain strings. The current process
// is held in FFerramenta, which Ferramenta fills and the other instance helpers read, so one of
// the calls that take a class name must come first. Creating another process replaces the former
// one.
class DbServicoVariavelBase : public DbGerarNotaBase
{
  protected:
    // A fresh process of `classe`, configured without a window, with the parameters set as stored values.
    TnDMPowerParam &Ferramenta(const char *classe, const std::map<QString, QString> &valores = {})
    {
        // The assignment destroys the previous process, so references obtained earlier from
        // Ferramenta, Grade or Tab end here.
        FFerramenta = CriarDMNovoAs<TnDMPowerParam>(S(classe));
        EXPECT_NE(FFerramenta, nullptr) << classe;
        FFerramenta->Configurar();
        for (const auto &[k, v] : valores)
            FFerramenta->Param(k).SetAsString(v);
        return *FFerramenta;
    }
    TnResultadoExecucao Executar(const char *classe, const std::map<QString, QString> &valores = {})
    {
        return nExecutarProcesso(Ferramenta(classe, valores), {.Interativo = false});
    }
    // Runs the process already in FFerramenta again, on the same object and without setting
    // parameters anew.
    TnResultadoExecucao Executar() { return nExecutarProcesso(*FFerramenta, {.Interativo = false}); }
    // The process's message tree as "kind:text".
    QStringList MensagensFerramenta() const
    {
        QStringList r;
        for (const TnMsgTreeNode *n : FFerramenta->GetMsgTreeLista()->Nos())
            r << QString::number(n->Tipo()) + S(":") + n->Texto();
        return r;
    }
    // The grid of a grid process.
    TnClientDataSet &Grade() const { return static_cast<TnDMPowerParamGrid &>(*FFerramenta).nClientDataSet(); }
    // This cast and the one in Grade are unchecked: the class last created must really derive from
    // the type asked for.
    TnDMPowerParamTab &Tab() const { return static_cast<TnDMPowerParamTab &>(*FFerramenta); }

    // Stored variable services as "office/client/service/dd.MM/seq qty unit total[ obs][ #origin][ nf]",
    // in key order.
    static QStringList Variaveis(const char *cond = "1 = 1", const QVariantList &p = {})
    {
        QStringList r;
        // The condition goes into the SQL text as it stands, and p supplies the values for its
        // question marks, in order.
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, "
              "VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, ORIGEMDADO, NUMERONS, CHAVEORIGEM "
              "from SERVICOVARIAVEL where %1 order by CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
              "DATASERVVAR, SEQSERVVAR")
                .arg(S(cond)),
            p);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            auto f = [&](const char *n) { return ds->FieldByName(S(n)); };
            // A service of quantity 2 at 50 on 5 March reads "1/100/10/05.03/1 2.00 50.00 100.00";
            // the year is not shown.
            QString t = S("%1/%2/%3/%4/%5 %6 %7 %8")
                            .arg(f("CODIGOESCRIT")->AsInteger())
                            .arg(f("CODIGOCLIENTE")->AsInteger())
                            .arg(f("CODIGOSERVICOESCRIT")->AsInteger())
                            .arg(f("DATASERVVAR")->AsDate().toString(S("dd.MM")))
                            .arg(f("SEQSERVVAR")->AsInteger())
                            .arg(f("QTDADESERVVAR")->AsDecimal().ToString(2))
                            .arg(f("VALORUNITSERVVAR")->AsDecimal().ToString(2))
                            .arg(f("VALORTOTALSERVVAR")->AsDecimal().ToString(2));
            // Null and empty text both leave the part out, so the resulting string does not tell
            // them apart.
            if (!f("OBSERVSERVVAR")->IsNull() && !f("OBSERVSERVVAR")->AsString().isEmpty())
                t += S(" ") + f("OBSERVSERVVAR")->AsString();
            if (!f("ORIGEMDADO")->IsNull())
                t += S(" #") + QString::number(f("ORIGEMDADO")->AsInteger());
            if (!f("CHAVEORIGEM")->IsNull() && !f("CHAVEORIGEM")->AsString().isEmpty())
                t += S(" ") + f("CHAVEORIGEM")->AsString();
            // Only the presence of an invoice number is shown, not the number itself.
            if (!f("NUMERONS")->IsNull())
                t += S(" nf");
            r << t;
        }
        return r;
    }
    // With no column list, the insert depends on MOEDA having exactly these three columns in this
    // order.
    static void Moeda(int codigo, int tipo) { Exec("insert into MOEDA values (?, 'Moeda', ?)", {codigo, tipo}); }
    static void Cotacao(int moeda, const QDate &dia, const char *valor)
    {
        Exec("insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (?, ?, ?)", {moeda, dia, V(valor)});
    }

    std::unique_ptr<TnDMPowerParam> FFerramenta;

    void TearDown() override
    {
        // The process is destroyed while the base fixture still stands. A derived fixture with its
        // own TearDown must call this one.
        FFerramenta.reset();
        DbGerarNotaBase::TearDown();
    }
};

} // namespace KalvoServicoVariavelTeste
